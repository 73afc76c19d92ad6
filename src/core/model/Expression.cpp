#include "model/Expression.h"

#include "base/Cp932.h"
#include "base/NumberText.h"
#include "base/Utf8.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace kalvora {

namespace {

constexpr std::int32_t kLessEqual = '<' + 316;
constexpr std::int32_t kGreaterEqual = '>' + 316;
constexpr Extended kPi = std::numbers::pi_v<long double>;
// Beyond this magnitude a value has no 64-bit integer part; truncating it is an arithmetic error.
constexpr Extended kInt64Limit = 9223372036854775807.0L;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNumberChar(unsigned char c) { return IsDigit(c) || c == '.'; }
bool IsIdentChar(unsigned char c) { return IsDigit(c) || IsLetter(c) || c == '.'; }

bool FitsInt64(Extended v) { return std::fabs(v) < kInt64Limit; }

// The real power: exponent 0 gives 1, a zero base 0, a whole exponent goes by repeated squaring
// in extended precision, anything else through e^(y·ln x).
Extended Power(Extended base, Extended exponent)
{
    if (exponent == 0)
        return 1;
    if (base == 0 && exponent > 0)
        return 0;
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L) {
        long long n = static_cast<long long>(exponent);
        const bool negative = n < 0;
        if (negative)
            n = -n;
        Extended result = 1;
        Extended x = base;
        while (n != 0) {
            if (n & 1)
                result *= x;
            n >>= 1;
            if (n != 0)
                x *= x;
        }
        return negative ? 1 / result : result;
    }
    return std::exp(exponent * std::log(base));
}

} // namespace

std::string ReplaceOperatorSigns(std::string_view text)
{
    return MapCodePoints(text, [](char32_t cp) -> char32_t {
        if (cp == U'\u00D7')
            return U'*';
        if (cp == U'\u00F7')
            return U'/';
        return cp;
    });
}

std::string ToHalfWidth(std::string_view text)
{
    return MapCodePoints(text, [](char32_t cp) -> char32_t {
        if (cp >= 0xFF01 && cp <= 0xFF5E)
            return cp - 0xFF01 + 0x21;
        if (cp == 0x3000)
            return U' ';
        return cp;
    });
}

std::string PrepareAreaFormula(std::string_view text)
{
    // Both rewrite characters beyond ASCII only: a formula of ASCII alone (nearly every one) is
    // ready as it stands.
    if (IsAscii(text))
        return std::string(text);
    return ToHalfWidth(ReplaceOperatorSigns(text));
}

namespace {

// The code page 932 bytes of `utf8`, converted until `limit` bytes are reached.
std::string CodePageBytes(std::string_view utf8, std::size_t limit)
{
    // Code page 932 keeps ASCII as it is.
    if (IsAscii(utf8))
        return std::string(utf8.substr(0, limit));
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size() && out.size() < limit) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        const std::size_t length = WellFormedSequence(utf8, i);
        if (length == 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        std::string bytes;
        try {
            bytes = Utf8ToCp932(utf8.substr(i, length));
        } catch (const std::exception&) {
            bytes.clear();
        }
        out += bytes.empty() ? std::string("?") : bytes;
        i += length;
    }
    return out;
}

} // namespace

std::string FormulaBytes(std::string_view utf8)
{
    std::string out = CodePageBytes(utf8, TExpression::kMaxFormulaBytes);
    // A double-byte character across the limit keeps only its first byte, as a byte string would.
    if (out.size() > TExpression::kMaxFormulaBytes)
        out.resize(TExpression::kMaxFormulaBytes);
    return out;
}

bool IsFormulaTooLong(std::string_view formula)
{
    return CodePageBytes(formula, TExpression::kMaxFormulaBytes + 1).size() > TExpression::kMaxFormulaBytes;
}

bool IsFormulaInputTooLong(std::string_view formula, bool isArea)
{
    // No character takes more code page 932 bytes than UTF-8 bytes, and preparing an area formula
    // only makes characters shorter: a formula of at most that many UTF-8 bytes is never too long.
    if (formula.size() <= TExpression::kMaxFormulaBytes)
        return false;
    return IsFormulaTooLong(isArea ? PrepareAreaFormula(formula) : std::string(formula));
}

unsigned char TExpression::ByteAt(std::int32_t index) const
{
    // Formula is 1-based; a zero byte follows its last character (the string's own terminator,
    // at index size + 1), and any index outside reads as zero too.
    const auto offset = static_cast<std::size_t>(static_cast<std::uint32_t>(index - 1));
    return offset <= Formula.size() ? static_cast<unsigned char>(Formula.data()[offset]) : 0;
}

bool TExpression::IsExhausted() const
{
    return FormulaIndex > static_cast<std::int32_t>(Formula.size()) + 1;
}

void TExpression::ReadChar()
{
    C = static_cast<char>(ByteAt(FormulaIndex));
    ++FormulaIndex;
}

void TExpression::SetError()
{
    FormulaIndex = static_cast<std::int32_t>(Formula.size());
    Token = TExpType::etNewLine;
    C = ' ';
    Errors = 1;
}

// An overflow or a value without meaning (infinite, not a number) is an arithmetic error.
Extended TExpression::ArithmeticResult(Extended value)
{
    if (std::isfinite(value))
        return value;
    Errors = 2;
    return 0;
}

Extended TExpression::Calc(std::string_view formula)
{
    // Code page 932 keeps ASCII as it is: a formula of ASCII alone (nearly every one) is taken in
    // place, without a converted copy.
    if (IsAscii(formula))
        Formula.assign(formula.substr(0, kMaxFormulaBytes));
    else
        Formula = FormulaBytes(formula);
    // A formula of blanks only is an empty input, like a field the user cleared.
    if (Formula.find_first_not_of(' ') == std::string::npos) {
        Errors = 0;
        return 0;
    }
    FormulaIndex = 1;
    Errors = 0;
    C = ' ';
    NextToken();
    Extended result = Expr();
    // A result beyond the range of a double is refused like an infinite one: the rounding and the
    // calculation multiply it further, and it would turn infinite there instead.
    if (std::fabs(result) > std::numeric_limits<double>::max())
        result = ArithmeticResult(std::numeric_limits<Extended>::infinity());
    result = std::isfinite(result) ? Normalize15(result) : ArithmeticResult(result);
    if (Token != TExpType::etNewLine)
        SetError();
    return Errors != 0 ? 0 : result;
}

void TFormulaValue::EvaluateAnew(TExpression& expression, const std::string& text, bool isArea,
                                 Extended (*finish)(Extended))
{
    // Preparing an area formula changes only characters beyond ASCII.
    FValue = finish(isArea && !IsAscii(text) ? expression.Calc(PrepareAreaFormula(text)) : expression.Calc(text));
    FIsError = expression.IsError();
    FText = text;
    FIsEvaluated = true;
}

TExpType TExpression::GetFunctionToken()
{
    std::string name(1, C);
    while (!IsExhausted()) {
        ReadChar();
        if (!IsIdentChar(static_cast<unsigned char>(C)))
            break;
        name.push_back(C);
    }
    for (char& ch : name)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    static const struct {
        const char* name;
        TExpType token;
    } functions[] = {
        {"SIN", TExpType::etSin},     {"COS", TExpType::etCos},     {"TAN", TExpType::etTan},
        {"ATAN", TExpType::etArcTan}, {"LOG10", TExpType::etLog10}, {"LOGE", TExpType::etLogE},
        {"LOG", TExpType::etLog},     {"LN", TExpType::etLn},       {"SQR", TExpType::etSqr},
        {"EXP", TExpType::etExp},     {"INT", TExpType::etInt},     {"POW", TExpType::etPow},
        {"TRUE", TExpType::etTrue},   {"FALSE", TExpType::etFalse},
    };
    for (const auto& f : functions)
        if (name == f.name)
            return f.token;
    return TExpType::etOthers;
}

void TExpression::NextToken()
{
    while (C == ' ') {
        if (IsExhausted())
            break;
        ReadChar();
    }
    const unsigned char c = static_cast<unsigned char>(C);
    if (IsLetter(c)) {
        Token = GetFunctionToken();
        return;
    }
    if (IsExhausted()) {
        Token = TExpType::etNewLine;
        C = ' ';
        return;
    }
    switch (c) {
    case '+':
    case '-':
    case '&':
    case '|':
    case '=':
        Token = TExpType::etAddop;
        Oprt = c;
        break;
    case '*':
    case '/':
    case '^':
        Token = TExpType::etMulop;
        Oprt = c;
        break;
    case '(':
        Token = TExpType::etLParen;
        break;
    case ')':
        Token = TExpType::etRParen;
        break;
    case '<': {
        // "<" must be followed by a blank or by "=".
        const unsigned char next = ByteAt(FormulaIndex);
        if (next == ' ') {
            Token = TExpType::etAddop;
            Oprt = '<';
        } else if (next == '=') {
            Token = TExpType::etAddop;
            Oprt = kLessEqual;
            ++FormulaIndex;
        } else {
            Token = TExpType::etOthers;
        }
        break;
    }
    case '>': {
        // ">" must be preceded by a blank; a following "=" makes it ">=".
        const unsigned char before = ByteAt(FormulaIndex - 2);
        if (FormulaIndex - 2 >= 1 && before == ' ') {
            Token = TExpType::etAddop;
            if (ByteAt(FormulaIndex) == '=') {
                Oprt = kGreaterEqual;
                ++FormulaIndex;
            } else {
                Oprt = '>';
            }
        } else {
            Token = TExpType::etOthers;
        }
        break;
    }
    default:
        if (IsNumberChar(c)) {
            ReadNumber();
            Token = TExpType::etNumber;
            return;
        }
        Token = TExpType::etOthers;
        break;
    }
    ReadChar();
}

void TExpression::ReadNumber()
{
    // The number text is the run of bytes read from here on, taken where it stands in Formula.
    const std::size_t start = static_cast<std::size_t>(FormulaIndex - 2);
    std::size_t length = 1;
    while (!IsExhausted()) {
        ReadChar();
        if (!IsNumberChar(static_cast<unsigned char>(C)))
            break;
        ++length;
    }
    // One blank may sit inside a number text; the conversion then decides ("1 " is 1, "1 2" is
    // not a number).
    if (C == ' ') {
        ++length;
        ReadChar();
        while (IsNumberChar(static_cast<unsigned char>(C))) {
            ++length;
            if (IsExhausted())
                break;
            ReadChar();
        }
    }
    const std::string_view text(Formula.data() + start, length);
    Extended parsed = 0;
    if (TryTextToFloat(text, parsed))
        Value = parsed;
    else
        SetError();
}

Extended TExpression::Expr()
{
    Extended sign = 1;
    if (Token == TExpType::etAddop) {
        if (Oprt == '-')
            sign = -1;
        NextToken();
    }
    Extended x = Term() * sign;
    while (Token == TExpType::etAddop) {
        const std::int32_t op = Oprt;
        NextToken();
        const Extended y = Term();
        switch (op) {
        case '+':
            x = ArithmeticResult(x + y);
            break;
        case '-':
            x = ArithmeticResult(x - y);
            break;
        case '<':
            x = x < y ? 1 : 0;
            break;
        case '>':
            x = x > y ? 1 : 0;
            break;
        case kLessEqual:
            x = x <= y ? 1 : 0;
            break;
        case kGreaterEqual:
            x = x >= y ? 1 : 0;
            break;
        case '=':
            x = x == y ? 1 : 0;
            break;
        case '&':
        case '|':
            if (!FitsInt64(x) || !FitsInt64(y)) {
                Errors = 2;
                x = 0;
            } else {
                const auto a = static_cast<std::int64_t>(x);
                const auto b = static_cast<std::int64_t>(y);
                x = static_cast<Extended>(op == '&' ? (a & b) : (a | b));
            }
            break;
        default:
            break;
        }
    }
    return x;
}

Extended TExpression::Term()
{
    Extended x = Factor();
    while (Token == TExpType::etMulop) {
        const std::int32_t op = Oprt;
        NextToken();
        const Extended y = Factor();
        if (Errors != 0)
            return 0;
        switch (op) {
        case '*':
            x = ArithmeticResult(x * y);
            break;
        case '/':
            if (y == 0) {
                x = 0;
                Errors = 2;
            } else {
                x = ArithmeticResult(x / y);
            }
            break;
        case '^':
            if (x == 0 && y <= 0) {
                x = 0;
                Errors = 2;
            } else {
                x = ArithmeticResult(Power(x, y));
            }
            break;
        default:
            break;
        }
    }
    return x;
}

Extended TExpression::Factor()
{
    switch (Token) {
    case TExpType::etNumber: {
        const Extended result = Value;
        NextToken();
        return result;
    }
    case TExpType::etLParen: {
        NextToken();
        const Extended result = Expr();
        if (Token == TExpType::etRParen)
            NextToken();
        else
            SetError();
        return result;
    }
    case TExpType::etTrue:
        NextToken();
        return 1;
    case TExpType::etFalse:
        NextToken();
        return 0;
    case TExpType::etSin:
    case TExpType::etCos:
    case TExpType::etTan:
    case TExpType::etArcTan:
    case TExpType::etLog10:
    case TExpType::etLogE:
    case TExpType::etLog:
    case TExpType::etLn:
    case TExpType::etSqr:
    case TExpType::etExp:
    case TExpType::etInt: {
        const TExpType function = Token;
        NextToken();
        const Extended a = Factor();
        switch (function) {
        case TExpType::etSin:
            return ArithmeticResult(std::sin(a * kPi / 180));
        case TExpType::etCos:
            return ArithmeticResult(std::cos(a * kPi / 180));
        case TExpType::etTan:
            // Whole multiples of 180 away from 90 have no tangent. Below 2^63 the subtraction
            // and the remainder are exact in extended precision.
            if (a == std::trunc(a) && (!FitsInt64(a) || std::fmod(a - 90, 180) == 0)) {
                Errors = 2;
                return 0;
            }
            return ArithmeticResult(std::tan(a * kPi / 180));
        case TExpType::etArcTan:
            return std::atan(a) * 180 / kPi;
        case TExpType::etLog10:
        case TExpType::etLog:
            if (a <= 0) {
                Errors = 2;
                return 0;
            }
            return std::log10(a);
        case TExpType::etLogE:
        case TExpType::etLn:
            // These names mean the natural logarithm.
            if (a <= 0) {
                Errors = 2;
                return 0;
            }
            return std::log(a);
        case TExpType::etSqr:
            if (a < 0) {
                Errors = 2;
                return 0;
            }
            return std::sqrt(a);
        case TExpType::etExp:
            return ArithmeticResult(std::exp(a));
        case TExpType::etInt:
            return std::trunc(a);
        default:
            return 0;
        }
    }
    default:
        SetError();
        return 0;
    }
}

} // namespace kalvora
