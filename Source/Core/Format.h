#pragma once
// A small type-safe printf for the game's UTF-16 messages. Supports the conversions the game
// uses: %d %i %u %x %X %o %c %s %f %e %g and %%, with flags, width and precision ("%02u",
// "%.02f", "%-8s"). Arguments carry their own type, so a mismatched conversion prints the value
// as best it can instead of reading garbage; a missing argument prints nothing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text16, Text8 };

    template <typename T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char16_t>) FormatArg(T v)
        : kind_(Kind::Signed), signed_(v) {}
    template <typename T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
             !std::is_same_v<T, char16_t>) FormatArg(T v)
        : kind_(Kind::Unsigned), unsigned_(v) {}
    template <typename T>
    requires(std::is_enum_v<T>) FormatArg(T v) : kind_(Kind::Signed), signed_(static_cast<int64_t>(v)) {}
    FormatArg(bool v) : kind_(Kind::Unsigned), unsigned_(v ? 1 : 0) {}
    FormatArg(char16_t v) : kind_(Kind::Unsigned), unsigned_(v) {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    FormatArg(float v) : kind_(Kind::Real), real_(v) {}
    FormatArg(std::u16string_view v) : kind_(Kind::Text16), text16_(v) {}
    FormatArg(const std::u16string& v) : kind_(Kind::Text16), text16_(v) {}
    FormatArg(const char16_t* v) : kind_(Kind::Text16), text16_(v ? v : u"(null)") {}
    FormatArg(std::string_view v) : kind_(Kind::Text8), text8_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text8), text8_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text8), text8_(v ? v : "(null)") {}

    Kind kind() const { return kind_; }
    int64_t AsSigned() const;
    uint64_t AsUnsigned() const;
    double AsReal() const;
    std::u16string AsText() const;

private:
    Kind kind_;
    int64_t signed_ = 0;
    uint64_t unsigned_ = 0;
    double real_ = 0;
    std::u16string_view text16_;
    std::string_view text8_;
};

std::u16string FormatTextArgs(std::u16string_view format, std::initializer_list<FormatArg> args);

template <typename... Args> std::u16string FormatText(std::u16string_view format, const Args&... args) {
    return FormatTextArgs(format, {FormatArg(args)...});
}
