#pragma once

#include "base/NumberText.h"
#include "model/PartKind.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <string>

// Small helpers shared by the wizard's page files.
namespace kalvora::app::wizardtext {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.trimmed().toStdString(); }

// A field's number, read with the program's own number text (not the locale's).
inline bool ReadNumber(const QLineEdit* field, Extended& value)
{
    return TryTextToFloat(S(field->text()), value);
}

// The directions the top of the plan may face, in the order 図面上方位 offers them.
inline constexpr TDirectionType PlanDirections[] = {TDirectionType::dtN,  TDirectionType::dtNE, TDirectionType::dtE,
                                                    TDirectionType::dtSE, TDirectionType::dtS,  TDirectionType::dtSW,
                                                    TDirectionType::dtW,  TDirectionType::dtNW};

inline QLabel* Note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace kalvora::app::wizardtext
