; Default docking layout of the editor, copied to the user's application data folder at the first
; start. Without a MainWindowState the tool bars stand at the top, the hardware tree on the left
; and the output window at the bottom.
[LAYOUT]
Version=1
Arrangement=0
[CHECKED]
EditLockPosition=0
ViewMagnifier=0
ViewOnlineMode=0
ViewVextraport=0
ViewToolbarsStandard=1
ViewToolbarsDraw=1
ViewToolbarsZoom=1
ViewHardwareTree=1
ViewDebugWindow=1
ViewShowAllKeys=0
[RECENTFILES]
