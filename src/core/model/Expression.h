#pragma once

#include "base/Extended.h"
#include "base/SameText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvora {

// Token kinds of the formula evaluator. The ordinals are fixed; the tokenizer produces only a few of
// them (numbers, operators, parentheses, the function names, TRUE/FALSE, end of input, anything else).
enum class TExpType : int {
    etNumber,
    etAddop,
    etMulop,
    etLParen,
    etRParen,
    etSin,
    etCos,
    etTan,
    etArcTan,
    etLog10,
    etLogE,
    etSqr,
    etExp,
    etPow,
    etInt,
    etNewLine,
    etEof,
    etSign,
    etTrue,
    etFalse,
    etLoggerSampInt,
    etLoggerWriteInt,
    etClearLData,
    etLog,
    etLn,
    etVar1,
    etVar2,
    etVar3,
    etVar4,
    etVar5,
    etVar6,
    etVar7,
    etVar8,
    etVar9,
    etVar10,
    etOthers,
};

// Evaluator of the small formulas typed for areas, floor areas and lengths ("3.64*2.7", "1 < 2",
// "SQR 16"). It works on the code page 932 bytes of the text, at most 255 of them, and never throws
// for bad input: Calc returns 0 and leaves Errors at 1 (syntax) or 2 (arithmetic). A result that is
// infinite, not a number or beyond the range of a double is an arithmetic error.
//
// Area and floor-area texts are prepared by the caller with PrepareAreaFormula (operator signs and
// full-width characters); lengths are evaluated as typed.
class TExpression final {
public:
    TExpression() = default;
    virtual ~TExpression() = default;

    // Evaluates one formula; the value is rounded to 15 significant digits. An empty formula (or
    // one of blanks only) is 0 without error; an invalid one is 0 with IsError() true.
    virtual Extended Calc(std::string_view formula);
    bool IsError() const { return Errors != 0; }

    // 0 no error, 1 syntax error, 2 arithmetic error — the state of the last Calc.
    int Errors = 0;

    static constexpr std::size_t kMaxFormulaBytes = 255;

protected:
    virtual TExpType GetFunctionToken();
    virtual void NextToken();
    virtual Extended Factor();
    Extended Expr();
    Extended Term();
    void ReadNumber();
    void SetError();

    char C = ' ';               // current look-ahead byte
    std::int32_t Oprt = 0;      // operator of the current operator token; 376 "<=", 378 ">="
    TExpType Token = TExpType::etNumber;
    Extended Value = 0;         // value of the last number token
    std::string Formula;        // code page 932 bytes of the formula, at most 255
    std::int32_t FormulaIndex = 0; // 1-based index of the next byte to read

private:
    unsigned char ByteAt(std::int32_t index) const;
    void ReadChar();
    bool IsExhausted() const;
    Extended ArithmeticResult(Extended value);
};

// The value of one formula text, kept until the text changes. A calculation asks a part for its
// area or length many times, and a formula's value depends on its text alone, so it is evaluated
// (and rounded) again only when the text differs from the one evaluated last.
class TFormulaValue {
public:
    // `finish` (a rounding) of the value of `text` through `expression`, prepared with
    // PrepareAreaFormula first when `isArea`; the evaluator's error state in `isError`.
    Extended Evaluate(TExpression& expression, const std::string& text, bool isArea, Extended (*finish)(Extended),
                      bool& isError)
    {
        // The calculation asks for the same areas many times: the remembered value is in line.
        if (!FIsEvaluated || !SameText(text, FText))
            EvaluateAnew(expression, text, isArea, finish);
        isError = FIsError;
        return FValue;
    }

private:
    void EvaluateAnew(TExpression& expression, const std::string& text, bool isArea, Extended (*finish)(Extended));

    bool FIsEvaluated = false;
    std::string FText;
    Extended FValue = 0;
    bool FIsError = false;
};

// "×" becomes "*" and "÷" becomes "/".
std::string ReplaceOperatorSigns(std::string_view text);
// Full-width ASCII forms (digits, letters, operators, parentheses, point) and the ideographic
// space become their half-width forms.
std::string ToHalfWidth(std::string_view text);
// Both of the above: how part areas and room floor areas are prepared before evaluation.
std::string PrepareAreaFormula(std::string_view text);

// The code page 932 bytes a formula is evaluated on: at most 255 bytes; a character with no code
// page 932 form, or a byte that is not UTF-8, becomes "?".
std::string FormulaBytes(std::string_view utf8);

// Whether a formula (prepared as it is evaluated) is longer than the evaluator reads. Callers
// refuse such a formula with kFormulaTooLongMessage: a cut formula can give a plausible but wrong
// value.
bool IsFormulaTooLong(std::string_view formula);
// The same for a formula as it is stored and typed: an area formula (`isArea`, prepared as areas
// are before evaluation) or a length formula (evaluated as it stands).
bool IsFormulaInputTooLong(std::string_view formula, bool isArea);
inline constexpr const char* kFormulaTooLongMessage = "式が長すぎます (半角 255 文字、全角 127 文字まで)";

} // namespace kalvora
