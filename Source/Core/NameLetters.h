#pragma once
// The characters a player's name may hold besides spaces: the digits and the letters of English
// and of the Latin alphabets of Western, Central and Northern Europe (Latin-1 Supplement and
// Latin Extended-A: "Zoë", "Łukasz", "Şule"). The same in every locale, and none of them is a
// path separator, a dot or a control character.
inline bool IsNameLetterOrDigit(char16_t c) {
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    // U+00C0 to U+017F are letters, save the multiplication and division signs.
    return c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7;
}
