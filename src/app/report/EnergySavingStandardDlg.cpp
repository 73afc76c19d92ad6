/*
 * Builds a fixed-size results dialog whose three tabs hold read-only QLabel panels, each found
 * again later by its object name. The constructor lays out a button bar, the tab pages, a hidden
 * material-note label and a close button. The page builders create every value panel through
 * Panel, naming each after the TBuildingCalcText field it will show. SetResult turns a calculation
 * result into that text, keeps the text and the building's address for the calculation sheets, and
 * writes each text into its panel through SetPanel, which looks panels up with findChild.
 * OpenCalculationSheet does nothing until SetResult has stored a building.
 */
#include "report/EnergySavingStandardDlg.h"

#include "calc/BuildingCalcText.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "model/Building.h"
#include "report/CalculationSheetForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// Judgement text that counts as a failed check. SetResult compares each judge text against it to
// decide whether MarkFailed paints the value and judge panels red.
const char* const Judge = "✕";

// Plain caption label, left-aligned and vertically centred unless another alignment is given.
QLabel* Caption(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}

// Column heading: a centred caption in bold dark grey.
QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = Caption(text, parent, Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color:#333; font-weight:bold"));
    return label;
}

// The judgement marks read at a glance.
void EnlargeMark(QLabel* label)
{
    QFont font = label->font();
    // Scales the label's current font by 1.3, so a 10 pt font becomes 13 pt.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
}

} // namespace

// Layout order matters here. The button bar is item 0 of FLayout, and SetResult relies on that
// when it inserts a notice at index 1, directly under the bar.
TEnergySavingStandardDialog::TEnergySavingStandardDialog(QWidget* parent)
    : QDialog(parent), FBuildingCalcText(std::make_unique<TBuildingCalcText>())
{
    setObjectName(QStringLiteral("EnergySavingStandardDialog"));
    setWindowTitle(QStringLiteral("省エネルギー基準"));
    auto* layout = new QVBoxLayout(this);
    FLayout = layout;
    FButtonBar = new QHBoxLayout;
    layout->addLayout(FButtonBar);
    AddButton("PdfButton", QStringLiteral("計算書PDF作成サービス"), &TEnergySavingStandardDialog::ShowCalcPdf);
    AddButton("AnalysisButton", QStringLiteral("グラフ"), &TEnergySavingStandardDialog::ShowAnalysis);
    AddButton("SimpleCalcSheetButton", QStringLiteral("計算書"), &TEnergySavingStandardDialog::ShowSimpleCalcSheet);
    AddButton("PrimaryEnergyButton", QStringLiteral("一次エネルギー消費量"), &TEnergySavingStandardDialog::ShowPrimaryEnergy);
    AddButton("InstructionsButton", QStringLiteral("説明義務制度説明書"), &TEnergySavingStandardDialog::ShowInstructions);
    AddButton("CalcSheetButton", QStringLiteral("計算書(詳細)"), &TEnergySavingStandardDialog::ShowCalcSheet);
    AddButton("RoomButton", QStringLiteral("部屋設定"), &TEnergySavingStandardDialog::ShowRooms);
    // The stretch after the last button keeps all the buttons packed at the left.
    FButtonBar->addStretch();
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl"));
    pages->addTab(CreateJudgePage(), QStringLiteral("基準判定"));
    pages->addTab(CreatePartKindPage(), QStringLiteral("部位別"));
    pages->addTab(CreateRoomPage(), QStringLiteral("居室床面積"));
    layout->addWidget(pages);
    // Stays hidden until SetMaterialNote receives a non-empty note.
    FMaterialNoteLabel = new QLabel(this);
    FMaterialNoteLabel->setObjectName(QStringLiteral("MaterialNoteLabel"));
    FMaterialNoteLabel->setWordWrap(true);
    FMaterialNoteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FMaterialNoteLabel->setStyleSheet(
        QStringLiteral("background:#fff6dc; border:1px solid #d8b040; padding:4px; color:#5a4200"));
    FMaterialNoteLabel->hide();
    layout->addWidget(FMaterialNoteLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // With a fixed size constraint the dialog always takes its layout's size hint. It therefore
    // grows or shrinks when the notice or the material note appears or disappears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TEnergySavingStandardDialog::~TEnergySavingStandardDialog() = default;

void TEnergySavingStandardDialog::ShowSimpleCalcSheet()
{
    OpenCalculationSheet(TCalculationSheetForm::TMode::Simple);
}

void TEnergySavingStandardDialog::ShowCalcSheet()
{
    OpenCalculationSheet(TCalculationSheetForm::TMode::Detailed);
}

void TEnergySavingStandardDialog::OpenCalculationSheet(TCalculationSheetForm::TMode mode)
{
    // Falls back to the program-wide material set when SetMaterials was never called.
    TAllMaterialDatabase* materials = FMaterials ? FMaterials : TAppCommonData::AllMaterialDB();
    // Before the first SetResult there is no building to print, and without any material set there
    // is nothing to compute with. Both cases return quietly.
    if (!FShownBuilding || !materials)
        return;
    // The note stored by SetMaterialNote travels to the sheet together with the stored text, so it
    // is printed with the results.
    ShowCalculationSheet(mode, *FShownBuilding, *materials, *FBuildingCalcText, TAppCommonData::AppData(), this,
                         FMaterialNote);
}

void TEnergySavingStandardDialog::SetMaterialNote(const std::string& note)
{
    // The note is stored as well as shown, because OpenCalculationSheet passes it on to the
    // sheets.
    FMaterialNote = note;
    FMaterialNoteLabel->setText(QString::fromStdString(note));
    // An empty note hides the label, which shrinks the fixed-size dialog back.
    FMaterialNoteLabel->setVisible(!note.empty());
}

// Creates a sunken, right-aligned value panel parented to the dialog. SetPanel and MarkFailed find
// the panel again by its object name, so each name must be unique among the dialog's labels.
QLabel* TEnergySavingStandardDialog::Panel(const char* name, int minimumWidth)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(minimumWidth);
    label->setMargin(3);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* TEnergySavingStandardDialog::CreateJudgePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    auto* standard = new QGroupBox(QStringLiteral("省エネルギー基準"), page);
    auto* grid = new QGridLayout(standard);
    grid->setHorizontalSpacing(8);
    grid->addWidget(Heading(QStringLiteral("計算値"), standard), 0, 1);
    grid->addWidget(Heading(QStringLiteral("基準値"), standard), 0, 3);
    grid->addWidget(Heading(QStringLiteral("判定"), standard), 0, 4);
    grid->addWidget(Heading(QStringLiteral("等級"), standard), 0, 5);

    grid->addWidget(Caption(QStringLiteral("地域"), standard), 1, 0);
    // The region panel is centred, and the city panel spans columns 2 to 5 so that a long city
    // name has room.
    QLabel* region = Panel("RegionText");
    region->setAlignment(Qt::AlignCenter);
    grid->addWidget(region, 1, 1);
    QLabel* city = Panel("CityText");
    city->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(city, 1, 2, 1, 4);

    // A judged row: value, unit, standard, judgement and grade panels named after the quantity.
    auto judgedRow = [&](int row, const QString& caption, const QString& quantity, const QString& unit) {
        // Panel names are built from the quantity. For "AverageHeatTransferCoefficient" the panels
        // are AverageHeatTransferCoefficientText, ...JudgeText and ...GradeText, and the standard
        // panel is StandardAverageHeatTransferCoefficientText. These are the same names SetResult
        // writes to.
        auto panel = [&](const QString& suffix, int width = 88) {
            return Panel((quantity + suffix).toLatin1().constData(), width);
        };
        grid->addWidget(Caption(caption, standard), row, 0);
        grid->addWidget(panel(QStringLiteral("Text")), row, 1);
        // The summer row passes no unit, which leaves column 2 empty in that row.
        if (!unit.isEmpty())
            grid->addWidget(Caption(unit, standard), row, 2);
        grid->addWidget(Panel(("Standard" + quantity + "Text").toLatin1().constData()), row, 3);
        QLabel* judge = panel(QStringLiteral("JudgeText"), 48);
        judge->setAlignment(Qt::AlignCenter);
        EnlargeMark(judge);
        grid->addWidget(judge, row, 4);
        QLabel* grade = panel(QStringLiteral("GradeText"), 48);
        grade->setAlignment(Qt::AlignCenter);
        grid->addWidget(grade, row, 5);
    };
    judgedRow(2, QStringLiteral("外皮平均熱貫流率（UA値）"), QStringLiteral("AverageHeatTransferCoefficient"),
              QStringLiteral("W/㎡K"));
    judgedRow(3, QStringLiteral("冷房期平均日射熱取得率（ηAC値）"),
              QStringLiteral("AverageInsolationHeatCoefficientSummer"), QString());

    // The winter coefficient has no standard, judgement or grade, so its row holds only a caption
    // and a value panel.
    grid->addWidget(Caption(QStringLiteral("暖房期平均日射熱取得率（ηAH値）"), standard), 4, 0);
    grid->addWidget(Panel("AverageInsolationHeatCoefficientWinterText"), 4, 1);
    layout->addWidget(standard);

    auto* totals = new QGroupBox(page);
    auto* totalGrid = new QGridLayout(totals);
    const struct {
        const char* caption;
        const char* panel;
        const char* unit;
    } rows[] = {
        {"外皮面積", "OuterAreaText", "㎡"},
        {"熱損失量", "HeatLossText", "W/K"},
        {"冷房期の平均日射熱取得量", "SummerInsolationHeatText", "W/(W/㎡)"},
        {"暖房期の平均日射熱取得量", "WinterInsolationHeatText", "W/(W/㎡)"},
    };
    // Grid rows follow the order of the table and start at row 0, because this group has no
    // heading row.
    int row = 0;
    for (const auto& line : rows) {
        totalGrid->addWidget(Caption(QString::fromUtf8(line.caption), totals), row, 0);
        totalGrid->addWidget(Panel(line.panel), row, 1);
        totalGrid->addWidget(Caption(QString::fromUtf8(line.unit), totals), row, 2);
        ++row;
    }
    // Column 3 takes all spare width, so the three used columns keep their natural sizes.
    totalGrid->setColumnStretch(3, 1);
    layout->addWidget(totals);
    layout->addStretch();
    return page;
}

QWidget* TEnergySavingStandardDialog::CreatePartKindPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    // Row 0 carries the headings of the four value columns, so the kind rows start at row 1.
    grid->addWidget(Heading(QStringLiteral("外皮面積\n(㎡)"), page), 0, 1);
    grid->addWidget(Heading(QStringLiteral("熱損失量\n(W/K)"), page), 0, 2);
    grid->addWidget(Heading(QStringLiteral("冷房期\n日射熱取得量\n(W/(W/㎡))"), page), 0, 3);
    grid->addWidget(Heading(QStringLiteral("暖房期\n日射熱取得量\n(W/(W/㎡))"), page), 0, 4);

    const struct {
        const char* caption;
        const char* prefix; // panel names: prefix + "AreaText", "HeatLossText", ...
        bool insolation;
    } rows[] = {
        {"外壁", "Wall", true},       {"窓", "Window", true}, {"ドア", "Door", true},
        {"天井", "Ceiling", true},    {"屋根", "Roof", true}, {"床", "Floor", false},
        {nullptr, "Unfloor", false}, {"基礎壁", "UnfloorWall", true},
    };
    // With eight kinds the rows run from 1 to 8, and row 9 receives the stretch.
    int row = 1;
    for (const auto& line : rows) {
        // The Unfloor row has no fixed caption. Its label is kept in FUnfloorCaption so that
        // SetResult can name it after what the row shows.
        QLabel* caption = Caption(line.caption ? QString::fromUtf8(line.caption) : QString(), page);
        if (!line.caption) {
            caption->setObjectName(QStringLiteral("UnfloorCaption"));
            FUnfloorCaption = caption;
        }
        grid->addWidget(caption, row, 0);
        const QString prefix = QString::fromLatin1(line.prefix);
        auto panel = [&](const char* suffix, int column) {
            grid->addWidget(Panel((prefix + QString::fromLatin1(suffix)).toLatin1().constData()), row, column);
        };
        panel("AreaText", 1);
        panel("HeatLossText", 2);
        // The Floor and Unfloor rows get no insolation panels, which leaves their columns 3 and 4
        // empty.
        if (line.insolation) {
            panel("SummerInsolationHeatText", 3);
            panel("WinterInsolationHeatText", 4);
        }
        ++row;
    }
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* TEnergySavingStandardDialog::CreateRoomPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(Heading(QStringLiteral("床面積"), page), 0, 1);
    const struct {
        const char* caption;
        const char* panel;
    } rows[] = {
        {"主たる居室", "RoomFloorAreaText"},
        {"その他の居室", "ELSERoomFloorAreaText"},
        {"合計", "RoomFloorTotalAreaText"},
    };
    // Three fixed rows sit under the heading, each with a caption, a value panel and a unit. Row 4
    // and column 3 absorb the spare space.
    int row = 1;
    for (const auto& line : rows) {
        grid->addWidget(Caption(QString::fromUtf8(line.caption), page), row, 0);
        grid->addWidget(Panel(line.panel), row, 1);
        grid->addWidget(Caption(QStringLiteral("㎡"), page), row, 2);
        ++row;
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// A name with no matching label is skipped silently, so a text without a panel on this dialog has
// no effect.
void TEnergySavingStandardDialog::SetPanel(const char* name, const std::string& text)
{
    if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
        label->setText(QString::fromStdString(text));
}

void TEnergySavingStandardDialog::MarkFailed(const char* valueName, const char* judgeName, bool failed)
{
    // An empty style sheet is applied when the check passes. This clears any red left behind by an
    // earlier SetResult.
    const QString style = failed ? QStringLiteral("color:#e00000; font-weight:bold") : QString();
    for (const char* name : {valueName, judgeName}) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setStyleSheet(style);
    }
}

void TEnergySavingStandardDialog::SetResult(const TBuilding& building, const TStandardCalcResult& result)
{
    // The building is kept by address, not copied. It must therefore outlive any later
    // OpenCalculationSheet call.
    FResult = result;
    FShownBuilding = &building;
    *FBuildingCalcText = MakeBuildingCalcText(building, result);
    const TBuildingCalcText& text = *FBuildingCalcText;
    // A retired method in the building is said above the results, where it cannot be missed.
    delete FNotice;
    FNotice = CreateRetiredMethodNotice(building, this);
    if (FNotice) {
        // The notice is capped at the current content width so that it cannot widen the fixed-size
        // dialog.
        FNotice->setMaximumWidth(FLayout->sizeHint().width());
        FLayout->insertWidget(1, FNotice);
    }

    SetPanel("RegionText", text.Region);
    SetPanel("CityText", text.City);
    SetPanel("AverageHeatTransferCoefficientText", text.AverageHeatTransferCoefficient);
    SetPanel("StandardAverageHeatTransferCoefficientText", text.StandardAverageHeatTransferCoefficient);
    SetPanel("AverageHeatTransferCoefficientJudgeText", text.AverageHeatTransferCoefficientJudge);
    SetPanel("AverageHeatTransferCoefficientGradeText", text.AverageHeatTransferCoefficientGrade);
    SetPanel("AverageInsolationHeatCoefficientSummerText", text.AverageInsolationHeatCoefficientSummer);
    SetPanel("StandardAverageInsolationHeatCoefficientSummerText", text.StandardAverageInsolationHeatCoefficientSummer);
    SetPanel("AverageInsolationHeatCoefficientSummerJudgeText", text.AverageInsolationHeatCoefficientSummerJudge);
    SetPanel("AverageInsolationHeatCoefficientSummerGradeText", text.AverageInsolationHeatCoefficientSummerGrade);
    SetPanel("AverageInsolationHeatCoefficientWinterText", text.AverageInsolationHeatCoefficientWinter);
    SetPanel("OuterAreaText", text.OuterArea);
    SetPanel("HeatLossText", text.HeatLoss);
    SetPanel("SummerInsolationHeatText", text.SummerInsolationHeat);
    SetPanel("WinterInsolationHeatText", text.WinterInsolationHeat);
    // Only a judge text equal to Judge marks the row as failed. Any other text, including an empty
    // one, leaves both panels unmarked.
    MarkFailed("AverageHeatTransferCoefficientText", "AverageHeatTransferCoefficientJudgeText",
               text.AverageHeatTransferCoefficientJudge == Judge);
    MarkFailed("AverageInsolationHeatCoefficientSummerText", "AverageInsolationHeatCoefficientSummerJudgeText",
               text.AverageInsolationHeatCoefficientSummerJudge == Judge);

    // Each entry holds pointers into the text, one entry per part kind. A null summer pointer
    // marks a kind without insolation panels. Only summer is checked, so a kind must have both
    // insolation texts or neither.
    const struct {
        const char* prefix;
        const std::string* area;
        const std::string* heatLoss;
        const std::string* summer;
        const std::string* winter;
    } kinds[] = {
        {"Wall", &text.WallArea, &text.WallHeatLoss, &text.WallSummerInsolationHeat, &text.WallWinterInsolationHeat},
        {"Window", &text.WindowArea, &text.WindowHeatLoss, &text.WindowSummerInsolationHeat,
         &text.WindowWinterInsolationHeat},
        {"Door", &text.DoorArea, &text.DoorHeatLoss, &text.DoorSummerInsolationHeat, &text.DoorWinterInsolationHeat},
        {"Ceiling", &text.CeilingArea, &text.CeilingHeatLoss, &text.CeilingSummerInsolationHeat,
         &text.CeilingWinterInsolationHeat},
        {"Roof", &text.RoofArea, &text.RoofHeatLoss, &text.RoofSummerInsolationHeat, &text.RoofWinterInsolationHeat},
        {"Floor", &text.FloorArea, &text.FloorHeatLoss, nullptr, nullptr},
        {"UnfloorWall", &text.UnfloorWallArea, &text.UnfloorWallHeatLoss, &text.UnfloorWallSummerInsolationHeat,
         &text.UnfloorWallWinterInsolationHeat},
    };
    for (const auto& kind : kinds) {
        // Panel names are formed exactly as on the part-kind page: "Wall" gives WallAreaText,
        // WallHeatLossText and so on.
        const std::string prefix = kind.prefix;
        SetPanel((prefix + "AreaText").c_str(), *kind.area);
        SetPanel((prefix + "HeatLossText").c_str(), *kind.heatLoss);
        if (kind.summer) {
            SetPanel((prefix + "SummerInsolationHeatText").c_str(), *kind.summer);
            SetPanel((prefix + "WinterInsolationHeatText").c_str(), *kind.winter);
        }
    }
    // New-method perimeters, when the building has them, take the foundation row.
    const bool hasPerimeter = text.UnfloorOuterArea != " - ";
    FUnfloorCaption->setText(hasPerimeter ? QStringLiteral("土間等外周部") : QStringLiteral("土間床等"));
    SetPanel("UnfloorAreaText", hasPerimeter ? text.UnfloorOuterArea : text.UnfloorArea);
    SetPanel("UnfloorHeatLossText", hasPerimeter ? text.UnfloorOuterHeatLoss : text.UnfloorHeatLoss);

    SetPanel("RoomFloorAreaText", text.RoomFloorArea);
    SetPanel("ELSERoomFloorAreaText", text.ElseRoomFloorArea);
    SetPanel("RoomFloorTotalAreaText", text.RoomFloorTotalArea);
}

} // namespace kalvora::app
