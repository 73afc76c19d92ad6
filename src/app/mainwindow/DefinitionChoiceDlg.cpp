/*
 * Builds the dialog for choosing between the lists' and the file's definitions of entries that
 * differ. It shows one row per differing entry with both values and the part that uses it, two
 * radio buttons captioned with each choice's outcome, and a detail list that starts hidden. Row i
 * of the list matches entry i of the differing vector and index i of each outcome's Values and
 * Parts. The dialog keeps references to the caller's differing vector and outcomes, so both must
 * outlive it; ShowDetail reads them again whenever the detail opens or the selected row changes.
 */
#include "mainwindow/DefinitionChoiceDlg.h"

#include "widgets/ListWidgets.h"

#include "report/DefinitionComparison.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// What the building gives with one choice, after the choice's caption.
QString OutcomeText(const TChoiceOutcome& outcome)
{
    // An outcome that could not be calculated shows its error text instead of figures and grades.
    if (!outcome.IsCalculated)
        return QStringLiteral("(計算できません: %1)").arg(Q(outcome.Error));
    return QStringLiteral("UA %1 (等級 %2)・ηAC %3 (等級 %4)")
        .arg(Q(outcome.UA), Q(outcome.UAGrade), Q(outcome.EtaAC), Q(outcome.EtaACGrade));
}

// Makes every column bold and colours all but the first, so the label column keeps its normal
// colour.
void MarkDifferent(QTreeWidgetItem* item, int columns)
{
    QFont bold = item->font(0);
    bold.setBold(true);
    for (int column = 0; column < columns; ++column) {
        item->setFont(column, bold);
        if (column > 0)
            item->setForeground(column, QColor(0xb0, 0x20, 0x20));
    }
}

} // namespace

TDefinitionChoiceDialog::TDefinitionChoiceDialog(const QString& fileName, const std::vector<TDifferingMaterial>& differing,
                                                 const TChoiceOutcomes& outcomes, bool isFileDefault, QWidget* parent)
    : QDialog(parent), FDiffering(differing), FOutcomes(outcomes)
{
    setObjectName(QStringLiteral("DefinitionChoiceDialog"));
    setWindowTitle(QStringLiteral("設計仕様の確認"));
    resize(940, 420);

    auto* message = new QLabel(
        QStringLiteral("「%1」の設計仕様・材料のうち、次の %2 件はファイルの内容と一覧の内容が異なります。\n"
                       "この建物をどちらの内容で計算するか選んでください (今回開くときの選択です)。")
            .arg(QFileInfo(fileName).fileName())
            .arg(differing.size()),
        this);
    message->setObjectName(QStringLiteral("MessageLabel"));
    message->setWordWrap(true);

    FList = MakeRowList("DifferingList",
                        {QStringLiteral("種類"), QStringLiteral("名前"), QStringLiteral("一覧の内容"),
                         QStringLiteral("ファイルの内容"), QStringLiteral("使っている部位")},
                        this);
    const int widths[] = {90, 380, 100, 100, 220};
    // The widths follow the five column captions above, in the same order.
    for (int i = 0; i < 5; ++i)
        FList->setColumnWidth(i, widths[i]);
    for (std::size_t i = 0; i < differing.size(); ++i) {
        auto* item = new QTreeWidgetItem(FList);
        item->setText(0, Q(GetPartKindName(differing[i].Kind)));
        item->setText(1, Q(differing[i].Name));
        item->setToolTip(1, Q(differing[i].Name));
        // The outcome vectors may be shorter than the differing vector; a missing entry leaves its
        // cell blank.
        if (i < outcomes.Listed.Values.size())
            item->setText(2, Q(outcomes.Listed.Values[i]));
        if (i < outcomes.Carried.Values.size())
            item->setText(3, Q(outcomes.Carried.Values[i]));
        // Prefers the part named by the listed outcome and falls back to the carried one,
        // otherwise empty. For example, an empty listed part with a carried part present gives the
        // carried part.
        const std::string& part =
            i < outcomes.Listed.Parts.size() && !outcomes.Listed.Parts[i].empty() ? outcomes.Listed.Parts[i]
            : i < outcomes.Carried.Parts.size()                                  ? outcomes.Carried.Parts[i]
                                                                                 : std::string();
        item->setText(4, Q(part));
    }
    FList->setMinimumHeight(120);

    auto* choice = new QGroupBox(QStringLiteral("計算に使う内容"), this);
    FListRadio = new QRadioButton(QStringLiteral("一覧の内容を使う(&L)    ") + OutcomeText(outcomes.Listed), choice);
    FListRadio->setObjectName(QStringLiteral("ListRadio"));
    FFileRadio = new QRadioButton(QStringLiteral("ファイルの内容を使う(&F)    ") + OutcomeText(outcomes.Carried), choice);
    FFileRadio->setObjectName(QStringLiteral("FileRadio"));
    (isFileDefault ? FFileRadio : FListRadio)->setChecked(true);
    auto* hint = new QLabel(QStringLiteral("ファイルの内容を使うと、一覧の同じ名前の設計仕様・材料もファイルの内容に置き換わります。"),
                            choice);
    hint->setStyleSheet(QStringLiteral("color:#555"));
    auto* choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(FListRadio);
    choiceLayout->addWidget(FFileRadio);
    choiceLayout->addWidget(hint);

    FDetail = MakeRowList("DetailList",
                          {QStringLiteral("項目"), QStringLiteral("一覧の内容"), QStringLiteral("ファイルの内容")}, this);
    FDetail->setColumnWidth(0, 200);
    FDetail->setColumnWidth(1, 355);
    FDetail->setMinimumHeight(200);
    // Hidden until the detail button is checked, so the dialog opens compact.
    FDetail->hide();

    FDetailButton = new QPushButton(QStringLiteral("詳細(&D) >>"), this);
    FDetailButton->setObjectName(QStringLiteral("DetailButton"));
    FDetailButton->setCheckable(true);
    // Not an auto-default button, so Enter activates the open button rather than toggling the
    // detail.
    FDetailButton->setAutoDefault(false);
    FDetailButton->setToolTip(QStringLiteral("選んだ設計仕様の一覧の内容とファイルの内容を並べて表示します"));
    auto* buttons = new QDialogButtonBox(this);
    auto* open = buttons->addButton(QStringLiteral("開く"), QDialogButtonBox::AcceptRole);
    open->setObjectName(QStringLiteral("OpenButton"));
    open->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(FList, 1);
    layout->addWidget(choice);
    layout->addWidget(FDetail, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FDetailButton);
    bottom->addStretch();
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // Fills the detail when it opens and makes the dialog at least 640 pixels tall; closing the
    // detail hides it but leaves the height as it is.
    connect(FDetailButton, &QPushButton::toggled, this, [this](bool shown) {
        FDetailButton->setText(shown ? QStringLiteral("詳細(&D) <<") : QStringLiteral("詳細(&D) >>"));
        FDetail->setVisible(shown);
        if (shown) {
            ShowDetail();
            resize(width(), std::max(height(), 640));
        }
    });
    // Refills only while the detail is visible; a hidden detail is filled when it is next shown.
    connect(FList, &QTreeWidget::currentItemChanged, this, [this] {
        if (FDetail->isVisible())
            ShowDetail();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Selects the first row, so that the detail has an entry to show as soon as it opens.
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0));
}

bool TDefinitionChoiceDialog::IsFileUsed() const
{
    // Read by the caller after the dialog closes; false means the lists' definitions were chosen.
    return FFileRadio->isChecked();
}

void TDefinitionChoiceDialog::ShowDetail()
{
    FDetail->clear();
    // The row's position in the list is the index into FDiffering; with no current row the index
    // is -1 and nothing is shown.
    const int index = FList->currentItem() ? FList->indexOfTopLevelItem(FList->currentItem()) : -1;
    if (index < 0 || index >= static_cast<int>(FDiffering.size()))
        return;
    const TDifferingMaterial& entry = FDiffering[static_cast<std::size_t>(index)];
    // The comparison needs both definitions, so an entry that lacks either one leaves the detail
    // empty.
    if (!entry.Listed || !entry.Carried)
        return;
    for (const TDefinitionRow& row : CompareDefinitions(*entry.Listed, *entry.Carried)) {
        auto* item = new QTreeWidgetItem(FDetail, {Q(row.Label), Q(row.Listed), Q(row.Carried)});
        for (int column = 0; column < 3; ++column)
            item->setToolTip(column, item->text(column));
        if (row.IsDifferent)
            MarkDifferent(item, 3);
    }
    // What each definition gives the first part that uses it.
    const auto value = [index](const TChoiceOutcome& outcome) {
        // An index beyond the outcome's values gives an empty text rather than reading out of
        // range.
        return static_cast<std::size_t>(index) < outcome.Values.size() ? Q(outcome.Values[index]) : QString();
    };
    const QString listed = value(FOutcomes.Listed);
    const QString carried = value(FOutcomes.Carried);
    // If neither choice has a value, the result row is left out.
    if (listed.isEmpty() && carried.isEmpty())
        return;
    const QString part = FList->currentItem()->text(4);
    // The result row is captioned with the part shown in column 4 of the selected row.
    auto* item = new QTreeWidgetItem(FDetail, {QStringLiteral("計算結果 ") + part, listed, carried});
    if (listed != carried)
        MarkDifferent(item, 3);
}

} // namespace kalvora::app
