// The main window's commands and the composition of its menus, tool bars and status bar. The
// docking control builds every command, bar and panel from these tables, so that a key named
// here exists exactly once and the table is the one place to read the window's structure from.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tav::editor {

// One command: its key, the name of the main window's command object that binds it, its caption
// (language text `textId`, or the literal `caption` when textId is 0) and its shortcut.
struct CommandDef {
    const char* key;
    const char* object;
    std::int32_t textId;
    const char* caption;  // used when textId is 0
    const char* shortcut; // "" for none; Qt's portable text ("Ctrl+N")
    bool checkable;
};

// The separator in a bar's entry list.
inline constexpr const char* kSeparator = "-";

// The kind of one bar.
enum class BarKind { MenuBar, Menu, Toolbar, StatusBar };

// A menu, submenu, tool bar or the status bar with its entries in order: command keys, the keys
// of submenus (whose own row is in the table too) and kSeparator.
struct BarDef {
    const char* key;
    BarKind kind;
    std::int32_t textId; // 0: the literal caption (or none)
    const char* caption;
    std::vector<const char*> entries;
};

// Every command in table order; the twenty zoom levels ViewZoom10 ... ViewZoom200 included.
const std::vector<CommandDef>& CommandTable();

// The menu bar, its menus and submenus, the three tool bars and the status bar.
const std::vector<BarDef>& BarTable();

// The command with that key; nullptr when there is none.
const CommandDef* FindCommand(const QString& key);

// The bar with that key; nullptr when there is none.
const BarDef* FindBar(const QString& key);

// The key of the list of open document windows in the Window menu (the docking control fills it).
inline constexpr const char* kWindowListKey = "WindowList";
// The status panel that takes the spare room and shows nothing.
inline constexpr const char* kDummyPanelKey = "Panel_DummyPanel";

// The zoom command of a level (10 ... 200 in steps of 10); "" for any other number.
QString ZoomCommandKey(int percent);

} // namespace tav::editor
