#include "Format.h"

#include "shared/TextConv.h"

#include <cstdio>

int64_t FormatArg::AsSigned() const {
    switch (kind_) {
    case Kind::Signed:
        return signed_;
    case Kind::Unsigned:
        return static_cast<int64_t>(unsigned_);
    case Kind::Real:
        return static_cast<int64_t>(real_);
    default:
        return 0;
    }
}

uint64_t FormatArg::AsUnsigned() const {
    switch (kind_) {
    case Kind::Signed:
        // Like printf's %u on an int: negative 32-bit values wrap to their unsigned form.
        if (signed_ >= INT32_MIN && signed_ <= INT32_MAX)
            return static_cast<uint32_t>(static_cast<int32_t>(signed_));
        return static_cast<uint64_t>(signed_);
    case Kind::Unsigned:
        return unsigned_;
    case Kind::Real:
        return static_cast<uint64_t>(real_ < 0 ? 0 : real_);
    default:
        return 0;
    }
}

double FormatArg::AsReal() const {
    switch (kind_) {
    case Kind::Signed:
        return static_cast<double>(signed_);
    case Kind::Unsigned:
        return static_cast<double>(unsigned_);
    case Kind::Real:
        return real_;
    default:
        return 0;
    }
}

std::u16string FormatArg::AsText() const {
    switch (kind_) {
    case Kind::Text16:
        return std::u16string(text16_);
    case Kind::Text8:
        return FromUtf8(text8_);
    case Kind::Signed:
        return Widen(std::to_string(signed_));
    case Kind::Unsigned:
        return Widen(std::to_string(unsigned_));
    case Kind::Real:
        return Widen(std::to_string(real_));
    }
    return {};
}

namespace {

struct Spec {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    int width = -1;
    int precision = -1;
    char conv = 0;
};

void Pad(std::u16string& out, std::u16string body, const Spec& spec, bool numeric) {
    if (spec.width < 0 || static_cast<int>(body.size()) >= spec.width) {
        out += body;
        return;
    }
    size_t fill = static_cast<size_t>(spec.width) - body.size();
    if (spec.left) {
        out += body;
        out.append(fill, u' ');
    } else if (spec.zero && numeric) {
        size_t signLen = (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' ')) ? 1 : 0;
        out += body.substr(0, signLen);
        out.append(fill, u'0');
        out += body.substr(signLen);
    } else {
        out.append(fill, u' ');
        out += body;
    }
}

std::u16string Number(const FormatArg& arg, const Spec& spec) {
    // Build a narrow printf spec without width (padding is ours) and let snprintf do the digits.
    std::string f = "%";
    if (spec.plus)
        f += '+';
    if (spec.space)
        f += ' ';
    if (spec.alt)
        f += '#';
    if (spec.precision >= 0)
        f += "." + std::to_string(spec.precision);
    char buffer[512];
    switch (spec.conv) {
    case 'd':
    case 'i':
        f += "lld";
        std::snprintf(buffer, sizeof buffer, f.c_str(), static_cast<long long>(arg.AsSigned()));
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        f += "ll";
        f += spec.conv;
        std::snprintf(buffer, sizeof buffer, f.c_str(), static_cast<unsigned long long>(arg.AsUnsigned()));
        break;
    default:
        f += spec.conv;
        std::snprintf(buffer, sizeof buffer, f.c_str(), arg.AsReal());
        break;
    }
    return Widen(buffer);
}

} // namespace

std::u16string FormatTextArgs(std::u16string_view format, std::initializer_list<FormatArg> args) {
    std::u16string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    size_t i = 0;
    while (i < format.size()) {
        char16_t c = format[i++];
        if (c != u'%') {
            out.push_back(c);
            continue;
        }
        if (i >= format.size()) {
            out.push_back(u'%');
            break;
        }
        if (format[i] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        size_t start = i - 1;
        // "%2$s" takes the second argument, whatever came before: a translated format may put the
        // values in its own order.
        size_t position = 0;
        {
            size_t j = i;
            size_t n = 0;
            while (j < format.size() && format[j] >= u'0' && format[j] <= u'9' && n < 1000)
                n = n * 10 + (format[j++] - u'0');
            if (j > i && j < format.size() && format[j] == u'$' && n > 0) {
                position = n;
                i = j + 1;
            }
        }
        Spec spec;
        for (; i < format.size(); ++i) {
            char16_t f = format[i];
            if (f == u'-')
                spec.left = true;
            else if (f == u'0')
                spec.zero = true;
            else if (f == u'+')
                spec.plus = true;
            else if (f == u' ')
                spec.space = true;
            else if (f == u'#')
                spec.alt = true;
            else
                break;
        }
        auto readNumber = [&](int& value) {
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
                value = (value < 0 ? 0 : value);
                if (value < 100000)
                    value = value * 10 + (format[i] - u'0');
                ++i;
            }
        };
        readNumber(spec.width);
        if (i < format.size() && format[i] == u'.') {
            ++i;
            spec.precision = 0;
            readNumber(spec.precision);
        }
        // Length modifiers carry no meaning here: arguments know their own width.
        while (i < format.size() && (format[i] == u'l' || format[i] == u'h' || format[i] == u'z' ||
                                     format[i] == u'L' || format[i] == u'j' || format[i] == u'I')) {
            ++i;
        }
        if (spec.width > 400)
            spec.width = 400;
        if (spec.precision > 100)
            spec.precision = 100;
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        char16_t conv = format[i++];
        if (position > 0 ? position > args.size() : next == args.end())
            continue;
        const FormatArg& arg = position > 0 ? *(args.begin() + (position - 1)) : *next++;
        switch (conv) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            spec.conv = static_cast<char>(conv);
            if (arg.kind() == FormatArg::Kind::Text16 || arg.kind() == FormatArg::Kind::Text8)
                Pad(out, arg.AsText(), spec, false);
            else
                Pad(out, Number(arg, spec), spec, true);
            break;
        case u'c':
            Pad(out, std::u16string(1, static_cast<char16_t>(arg.AsUnsigned())), spec, false);
            break;
        case u's':
        case u'S': {
            std::u16string text = arg.AsText();
            if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
                text.resize(static_cast<size_t>(spec.precision));
            Pad(out, std::move(text), spec, false);
            break;
        }
        default:
            // Unknown conversion: show it as written so the mistake is visible in the log.
            out.append(format.substr(start, i - start));
            break;
        }
    }
    return out;
}
