// The key definition string of a hardware description file's [PANELKEYS] section, read and
// written: "X,Y" in pixels of the unit bitmap, then tokens in any order up to the first empty
// item: KPOS=, KPOS0= ... KPOS7=, LPOS= (positions "byte.bit" = byte x 8 + bit, or a plain
// number), FORM=RECT|CIRC, SIZEX=, SIZEY= and the flags KEYSWITCH, LEDONLY, LED (names without
// regard to case). Items follow the INI reader's comma-list rules. -1 means "none" for every
// hardware number. The class keeps no state; numbers are read locale-free.
#pragma once

#include <QString>

#include <cstdint>

namespace tav::panelview {

class clsOrvHWCFileParser {
public:
    // Parses the string. lngButtonNumber is read as the default button number and written; the
    // other numbers are outputs: LED, key and keys 1-7 -1, form 1 (rectangular), size 40 x 40
    // unless the string says otherwise, resolved by the element's kind (plain key, LED, LED only,
    // key switch). Returns 0 when the whole string was read; 1 when the parse stopped at a bad
    // token (a SIZEX/SIZEY that is not a whole number, or an X, Y or size outside 32 bits): the
    // values read before it stay, the kind is not resolved (button number as passed in, key
    // numbers -1, the LED number only from an LPOS read before the bad token).
    std::int32_t GetHWCKeyDefinitionString(const QString& strHWCString, std::int32_t& lngXPos,
                                           std::int32_t& lngYPos, std::int32_t& lngButtonNumber,
                                           std::int32_t& lngLedNumber, std::int32_t& lngKeyNumber,
                                           std::int32_t& lngForm, std::int32_t& lngSizeX,
                                           std::int32_t& lngSizeY, std::int32_t& lngKeyNumber1,
                                           std::int32_t& lngKeyNumber2, std::int32_t& lngKeyNumber3,
                                           std::int32_t& lngKeyNumber4, std::int32_t& lngKeyNumber5,
                                           std::int32_t& lngKeyNumber6,
                                           std::int32_t& lngKeyNumber7) const;

    // Two TAB characters, "X,Y,SIZEX=w,SIZEY=h,FORM=RECT|CIRC" (CIRC for form 0), then by the
    // numbers: ",KEYSWITCH,KPOS=" key; else ",KPOS=" button (no LED); else ",LEDONLY,LPOS=" LED
    // (no button); else ",LED,LPOS=" LED ",KPOS=" button. Positions are written "byte.bit".
    QString BuildHWCKeyDefinitionString(std::int32_t lngXPos, std::int32_t lngYPos,
                                        std::int32_t lngButtonNumber, std::int32_t lngLedNumber,
                                        std::int32_t lngKeyNumber, std::int32_t lngSizeX,
                                        std::int32_t lngSizeY, std::int32_t lngForm) const;

    // n div 8, ".", n - 8 x (n div 8), the division truncating toward zero ("2.3" for 19,
    // "0.-1" for -1).
    static QString FormatKeyPosition(std::int32_t n);
    // 0 with n written, for a "byte.bit" text or a whole number; 1 (n untouched) for a text that
    // does not convert or a position outside 32 bits.
    static std::int32_t ParseKeyPosition(const QString& text, std::int32_t& n);
};

} // namespace tav::panelview
