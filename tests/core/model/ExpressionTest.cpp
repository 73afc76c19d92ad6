#include "base/NumberText.h"
#include "model/Expression.h"

#include <gtest/gtest.h>

#include <string>

using namespace kalvora;

namespace {

struct FormulaCase {
    const char* formula;
    const char* expected; // number text of the value, or "error 1" / "error 2"
};

std::string Evaluate(TExpression& expression, const std::string& formula)
{
    const Extended value = expression.Calc(formula);
    if (expression.IsError()) {
        EXPECT_EQ(value, 0) << formula;
        return "error " + std::to_string(expression.Errors);
    }
    return FloatToText(value);
}

void ExpectCases(std::initializer_list<FormulaCase> cases)
{
    TExpression expression; // one instance for all, as a part reuses its evaluator
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(expression, c.formula), c.expected) << "formula: [" << c.formula << "]";
}

} // namespace

TEST(Expression, ArithmeticPrecedenceAndSigns)
{
    ExpectCases({
        {"", "0"},
        {"   ", "0"},
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {"2*3^2", "36"},      // "^" binds like "*", left to right
        {"2^3^2", "64"},
        {"-2^2", "-4"},       // the sign applies to the whole first term
        {"2*-3", "error 1"},  // a sign only at the start or after "("
        {"2*(-3)", "-6"},
        {"=5", "5"},
        {"+5", "5"},
        {"0.1+0.2", "0.3"},   // seen through the 15-digit normalisation
        {"10-2-3", "5"},
        {"12/4/3", "1"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1 +2", "3"},
        {" 7 ", "7"},
        {"2^0.5", "1.4142135623731"},
        {"2^-1", "error 1"},
        {"2^(-1)", "0.5"},
        {"(-2)^3", "-8"},
        {"10/3", "3.33333333333333"},
        {"(6.3*2.7)+0.01", "17.02"},
        {"2.5 *2", "5"},      // a blank ends the number text it follows
        {"1.25", "1.25"},     // a number that ends the formula
    });
}

TEST(Expression, ArithmeticErrors)
{
    ExpectCases({
        {"5/0", "error 2"},
        {"0^0", "error 2"},
        {"0^(-1)", "error 2"},
        {"0^-1", "error 1"},
        {"0^2", "0"},
        {"(-8)^0.5", "error 2"},         // no real value
        {"9^9^9^9^9", "error 2"},        // overflows extended range
        {"EXP 100000", "error 2"},
        {"99999999999999999999 & 1", "error 2"}, // beyond 64-bit integers
        {"5/0+(1", "error 1"},           // a later syntax error overrides
    });
}

TEST(Expression, FunctionsTakeOneFactorInDegrees)
{
    ExpectCases({
        {"SIN 30", "0.5"},
        {"SIN(30)", "0.5"},
        {"SIN 30+1", "1.5"},
        {"cos 60", "0.5"},
        {"TAN 45", "1"},
        {"TAN 90", "error 2"},
        {"TAN(-90)", "error 2"},
        {"tan 270", "error 2"},
        {"TAN 90.5", "-114.58865012931"},
        {"ATAN 1", "45"},
        {"SQR 16", "4"},
        {"SQR(-1)", "error 2"},
        {"LOG 100", "2"},
        {"LOG10 1000", "3"},
        {"LOG 0", "error 2"},
        {"LN 1", "0"},
        {"LN(EXP 2)", "2"},
        {"LOGE 0", "error 2"},
        {"INT(-2.7)", "-2"},
        {"INT 2.7", "2"},
        {"INT -2.7", "error 1"},
        {"EXP 0", "1"},
        {"SIN", "error 1"},
        {"POW(2,3)", "error 1"},
        {"TRUE+TRUE", "2"},
        {"false", "0"},
    });
}

TEST(Expression, ComparisonsAndBitOperators)
{
    ExpectCases({
        {"1 < 2", "1"},
        {"2 < 1", "0"},
        {"1<2", "error 1"},   // "<" needs a blank or "=" after it
        {"1 <= 1", "1"},
        {"1 <=1", "1"},
        {"1 > 2", "0"},
        {"1>2", "error 1"},   // ">" needs a blank before it
        {"1 >2", "0"},
        {"3 >= 3", "1"},
        {"2 = 2", "1"},
        {"2=3", "0"},
        {"6 & 3", "2"},
        {"6 | 3", "7"},
        {"6.9 & 3.9", "2"},   // truncated to integers first
    });
}

TEST(Expression, SyntaxErrors)
{
    ExpectCases({
        {"1 2", "error 1"},
        {"1  2", "error 1"},
        {"1.2.3", "error 1"},
        {"1 .5", "error 1"},
        {".", "error 1"},
        {"(1+2", "error 1"},
        {"1+2)", "error 1"},
        {"()", "error 1"},
        {"1+", "error 1"},
        {"abc", "error 1"},
        {"2,5", "error 1"},
        {"1E5", "error 1"},
        {"1\t+2", "error 1"},
        {"3×4", "error 1"},   // not prepared: the multibyte sign is not an operator
        {"１＋２", "error 1"},
    });
}

TEST(Expression, AreaPreparationMapsSignsAndFullWidthCharacters)
{
    EXPECT_EQ(PrepareAreaFormula("1+2×3"), "1+2*3");
    EXPECT_EQ(PrepareAreaFormula("6÷3"), "6/3");
    EXPECT_EQ(PrepareAreaFormula("１２．５＋３"), "12.5+3");
    EXPECT_EQ(PrepareAreaFormula("（１＋２）×３\u3000"), "(1+2)*3 ");
    EXPECT_EQ(PrepareAreaFormula("ｓｉｎ　３０"), "sin 30");
    EXPECT_EQ(PrepareAreaFormula("壁"), "壁");
    EXPECT_EQ(PrepareAreaFormula(std::string("\xff\x80×", 4)), std::string("\xff\x80*", 3));
    // ASCII (control characters too) stands as it is, in the prepared formula and in the bytes the
    // evaluator reads, as the character-by-character mappings leave it.
    std::string everyAscii;
    for (int c = 0; c < 0x80; ++c)
        everyAscii += static_cast<char>(c);
    EXPECT_EQ(PrepareAreaFormula(everyAscii), ToHalfWidth(ReplaceOperatorSigns(everyAscii)));
    EXPECT_EQ(PrepareAreaFormula(everyAscii), everyAscii);
    EXPECT_EQ(FormulaBytes(everyAscii), everyAscii);

    TExpression expression;
    EXPECT_EQ(Evaluate(expression, PrepareAreaFormula("１２．５＋３")), "15.5");
    EXPECT_EQ(Evaluate(expression, PrepareAreaFormula("3.64×2.7")), "9.828");
}

TEST(Expression, OnlyTheFirst255BytesAreEvaluated)
{
    TExpression expression;
    std::string formula;
    while (formula.size() < 255)
        formula += formula.empty() ? "1" : "+1";
    ASSERT_EQ(formula.size(), 255u); // 128 ones
    EXPECT_EQ(Evaluate(expression, formula), "128");
    EXPECT_EQ(Evaluate(expression, formula + "+1000"), "128");
    EXPECT_EQ(Evaluate(expression, formula + "abc"), "128");

    // Counted in code page 932 bytes: each "×" left in a length formula takes two.
    EXPECT_EQ(FormulaBytes(std::string(200, ' ') + std::string(60, '9')).size(), 255u);
    EXPECT_EQ(FormulaBytes("壁").size(), 2u);
    EXPECT_EQ(FormulaBytes(std::string(254, ' ') + "壁").size(), 255u); // cut inside the character
    EXPECT_EQ(FormulaBytes("\xff"), "?");                                 // not UTF-8
    EXPECT_EQ(FormulaBytes("\xF0\x9F\x98\x80"), "?");                     // no code page 932 form

    // The callers refuse what would be cut.
    EXPECT_FALSE(IsFormulaTooLong(formula));
    EXPECT_TRUE(IsFormulaTooLong(formula + "0"));
    EXPECT_FALSE(IsFormulaTooLong(std::string(253, ' ') + "壁"));
    EXPECT_TRUE(IsFormulaTooLong(std::string(254, ' ') + "壁"));
    EXPECT_FALSE(IsFormulaTooLong(PrepareAreaFormula(std::string(200, ' ') + "１２３")));
}

TEST(Expression, HostileInputsEndInAnError)
{
    TExpression expression;
    EXPECT_EQ(Evaluate(expression, std::string(100000, '(')), "error 1");
    EXPECT_EQ(Evaluate(expression, std::string(255, '(') + "1"), "error 1");
    EXPECT_EQ(Evaluate(expression, std::string(120, '(') + "1" + std::string(120, ')')), "1");
    std::string functions;
    while (functions.size() < 250)
        functions += "SIN(";
    EXPECT_EQ(Evaluate(expression, functions), "error 1");
    EXPECT_EQ(Evaluate(expression, std::string(1 << 20, '9')), "1E255");
    EXPECT_EQ(Evaluate(expression, std::string("1\0+2", 4)), "error 1");
    EXPECT_EQ(Evaluate(expression, "\x01\x7f\x1b[0m"), "error 1");
}
