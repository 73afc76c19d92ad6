/*
 * A modal wizard that collects a new house's location, structure, storey plans, sizes, insulation
 * method and materials, and builds a TBuilding from them. Pages live in a QStackedWidget whose
 * indices are the pg constants. Next and Back move through that stack, skipping pages IsSkipped
 * rules out. Leaving a page forward runs LeaveForward, which may refuse the move. Prepare resets
 * the wizard before each showing. Finish fills FResult on the last page, and TakeBuilding hands
 * the result over once.
 */
#include "wizard/NewWizard.h"
#include "wizard/NewWizardSupport.h"

#include "drawing/BuildingView.h"
#include "widgets/Prompts.h"

#include "base/DisplayNumber.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "model/Building.h"
#include "wizard/BuildingPartMaterial.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

using namespace wizardtext;

namespace {

// Four grid points of a rectangle from (2, 2) to (12, 9), used as the outline of the first storey.
const TGridOutline StartOutline = {{2, 2}, {12, 2}, {12, 9}, {2, 9}};

} // namespace

TNewWizardForm::TNewWizardForm(TAllMaterialDatabase& materials, TCityDatabase& cities, QWidget* parent)
    : QDialog(parent), FMaterials(materials), FCities(cities)
{
    setObjectName(QStringLiteral("NewWizardForm"));
    setWindowTitle(QStringLiteral("新規作成ウィザード"));
    // The wizard always starts with one storey, so the plan and size pages have something to show.
    FStoreys.push_back({"1階", StartOutline, {}, 2.4L});

    // One material row per part kind, in this order: wall, ceiling, roof, floor.
    FRows = {TMaterialRow{TPartKindType::pkWall, QStringLiteral("外壁")},
             TMaterialRow{TPartKindType::pkCeiling, QStringLiteral("天井")},
             TMaterialRow{TPartKindType::pkRoof, QStringLiteral("屋根")},
             TMaterialRow{TPartKindType::pkFloor, QStringLiteral("床")}};

    FCaption = new QLabel;
    FCaption->setObjectName(QStringLiteral("PageCaption"));
    QFont captionFont = FCaption->font();
    // Enlarges the caption font by 1.3 times and makes it bold; the Base background sets the
    // caption band apart from the pages.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.3);
    captionFont.setBold(true);
    FCaption->setFont(captionFont);
    FCaption->setContentsMargins(8, 8, 8, 8);
    FCaption->setAutoFillBackground(true);
    FCaption->setBackgroundRole(QPalette::Base);

    FPages = new QStackedWidget;
    // The order of addWidget calls must match the pg constants, because ShowPage and the skip
    // logic use these stack indices directly.
    FPages->addWidget(Page(QStringLiteral("スタート"), CreateStartPage()));
    FPages->addWidget(Page(QStringLiteral("住宅"), CreateHousePage()));
    FPages->addWidget(Page(QStringLiteral("概略平面図"), CreatePlanPage()));
    FPages->addWidget(Page(QStringLiteral("寸法入力"), CreateSizePage()));
    FPages->addWidget(Page(QStringLiteral("断熱工法"), CreateMethodPage()));
    // The insulation page holds an empty widget; IsSkipped always passes over it in both
    // directions.
    FPages->addWidget(Page(QStringLiteral("断熱材"), new QWidget));
    FPages->addWidget(Page(QStringLiteral("設計仕様"), CreateMaterialPage()));
    FPages->addWidget(Page(QStringLiteral("新しい設計仕様名"), CreateNewNamePage()));
    FPages->addWidget(Page(QStringLiteral("完了"), CreateFinishPage()));

    FStartupView = new QCheckBox(QStringLiteral("起動時に新規作成ウィザードを表示する"));
    FStartupView->setObjectName(QStringLiteral("StartupViewCheck"));
    FBackButton = new QPushButton;
    FBackButton->setObjectName(QStringLiteral("BackButton"));
    FNextButton = new QPushButton;
    FNextButton->setObjectName(QStringLiteral("NextButton"));
    FNextButton->setDefault(true);
    FCancelButton = new QPushButton(QStringLiteral("キャンセル"));
    FCancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(FBackButton, &QPushButton::clicked, this, &TNewWizardForm::Back);
    connect(FNextButton, &QPushButton::clicked, this, &TNewWizardForm::Next);
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FStartupView);
    buttons->addStretch();
    buttons->addWidget(FBackButton);
    buttons->addWidget(FNextButton);
    buttons->addSpacing(12);
    buttons->addWidget(FCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FCaption);
    layout->addWidget(FPages, 1);
    layout->addLayout(buttons);
    resize(900, 680);
    // The constructor ends on the start page, so the caption and the button texts are set before
    // the first show.
    ShowPage(pgStart);
}

TNewWizardForm::~TNewWizardForm() = default;

QWidget* TNewWizardForm::Page(const QString& caption, QWidget* content)
{
    // Page runs before addWidget, so count() is still the index the new page is about to get; for
    // the first page, count() is 0.
    FCaptions[static_cast<size_t>(FPages->count())] = caption;
    return content;
}

QWidget* TNewWizardForm::CreateStartPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Note(QStringLiteral("新しい住宅のデータを作成します。")));
    layout->addWidget(Note(QStringLiteral("住宅の所在地と構造、各階の概略の平面形状と寸法、断熱工法と設計仕様を順に入力すると、"
                                          "外壁・天井(屋根)・床(基礎)の各部位が作成されます。")));
    layout->addWidget(Note(QStringLiteral("「次へ >」をクリックしてください。")));
    layout->addStretch();
    return page;
}

QWidget* TNewWizardForm::CreateHousePage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setLabelAlignment(Qt::AlignRight);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    FForm = new QComboBox;
    FForm->setObjectName(QStringLiteral("FormCombo"));
    FPrefecture = new QComboBox;
    FPrefecture->setObjectName(QStringLiteral("PrefectureCombo"));
    for (std::string_view name : PrefectureNames)
        FPrefecture->addItem(Q(std::string(name)));
    // No prefecture is selected at first, so Prepare can still apply a proposed prefecture and
    // city.
    FPrefecture->setCurrentIndex(-1);
    FCity = new QComboBox;
    FCity->setObjectName(QStringLiteral("CityCombo"));
    FCity->setMinimumContentsLength(16);
    FStructure = new QComboBox;
    FStructure->setObjectName(QStringLiteral("StructureCombo"));
    FRegion = new QLabel(QStringLiteral("－"));
    FRegion->setObjectName(QStringLiteral("RegionLabel"));
    // Choosing a prefecture refills the cities, and choosing a city updates the region label.
    connect(FPrefecture, &QComboBox::currentTextChanged, this, &TNewWizardForm::FillCities);
    connect(FCity, &QComboBox::currentIndexChanged, this, &TNewWizardForm::ShowRegion);
    form->addRow(QStringLiteral("戸建形式"), FForm);
    form->addRow(QStringLiteral("都道府県"), FPrefecture);
    form->addRow(QStringLiteral("市町村"), FCity);
    form->addRow(QStringLiteral("地域区分"), FRegion);
    form->addRow(QStringLiteral("構造の種別"), FStructure);
    return page;
}

QWidget* TNewWizardForm::CreateMethodPage()
{
    auto* page = new QWidget;
    auto* bottom = new QGroupBox(QStringLiteral("床・基礎断熱"));
    FFloorInsulation = new QRadioButton(QStringLiteral("床断熱"));
    FFloorInsulation->setObjectName(QStringLiteral("FloorInsulationRadio"));
    FFoundationInsulation = new QRadioButton(QStringLiteral("基礎断熱"));
    FFoundationInsulation->setObjectName(QStringLiteral("FoundationInsulationRadio"));
    // Floor insulation and ceiling insulation are checked by default, so each group always has one
    // choice.
    FFloorInsulation->setChecked(true);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->addWidget(FFloorInsulation);
    bottomLayout->addWidget(FFoundationInsulation);
    auto* top = new QGroupBox(QStringLiteral("天井・屋根断熱"));
    FCeilingInsulation = new QRadioButton(QStringLiteral("天井断熱"));
    FCeilingInsulation->setObjectName(QStringLiteral("CeilingInsulationRadio"));
    FRoofInsulation = new QRadioButton(QStringLiteral("屋根断熱"));
    FRoofInsulation->setObjectName(QStringLiteral("RoofInsulationRadio"));
    FCeilingInsulation->setChecked(true);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->addWidget(FCeilingInsulation);
    topLayout->addWidget(FRoofInsulation);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bottom);
    layout->addWidget(top);
    layout->addStretch();
    return page;
}

QWidget* TNewWizardForm::CreateFinishPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Note(QStringLiteral("データは追加・編集・削除できます")));
    layout->addWidget(Note(QStringLiteral("「完了」ボタンをクリックしますと各部位のデータを登録します")));
    auto* notes = new QGroupBox(QStringLiteral("注意"));
    auto* noteLayout = new QVBoxLayout(notes);
    for (const char* text : {"屋根断熱時の屋根の面積は勾配が考慮されていません", "窓やドアは登録されていません",
                             "各階の形状が複雑な場合、天井（屋根）、床（基礎断熱）面積の自動計算が正確ではないことがあります",
                             "このような場合は天井などの各部位で正しい面積を入力してください"})
        noteLayout->addWidget(Note(QString::fromUtf8(text)));
    layout->addWidget(notes);
    layout->addStretch();
    return page;
}

// ---- page engine ---------------------------------------------------------------------------

int TNewWizardForm::CurrentPage() const
{
    return FPages->currentIndex();
}

bool TNewWizardForm::IsSkipped(int page) const
{
    // The new-name page is shown only when at least one material row needs a new name.
    if (page == pgInsulation)
        return true;
    if (page == pgNewName)
        return std::none_of(FRows.begin(), FRows.end(), [](const TMaterialRow& row) { return row.NeedsNewName; });
    return false;
}

void TNewWizardForm::ShowPage(int page)
{
    FPages->setCurrentIndex(page);
    FCaption->setText(FCaptions[static_cast<size_t>(page)]);
    UpdateButtons();
    if (page == pgPlan)
        FPlanView->setFocus();
}

void TNewWizardForm::UpdateButtons()
{
    const int page = CurrentPage();
    // The first page has nothing to go back to; キャンセル beside it leaves the wizard.
    FBackButton->setText(QStringLiteral("< 戻る"));
    FBackButton->setEnabled(page != pgStart);
    FNextButton->setText(page == pgFinish ? QStringLiteral("完了") : QStringLiteral("次へ >"));
}

void TNewWizardForm::Next()
{
    const int page = CurrentPage();
    // On the last page, the dialog closes as accepted only when Finish succeeds; on failure it
    // stays open on that page.
    if (page == pgFinish) {
        if (Finish())
            accept();
        return;
    }
    if (!LeaveForward(page))
        return;
    int next = page + 1;
    // The loop stops at pgFinish, so the last page is never skipped. For example, from pgMethod,
    // the next page pgInsulation is skipped and pgMaterial is shown.
    while (next < pgFinish && IsSkipped(next))
        ++next;
    ShowPage(next);
}

void TNewWizardForm::Back()
{
    const int page = CurrentPage();
    if (page == pgStart)
        return;
    if (page == pgSize)
        TakeOverSizes(); // keeps what was typed for a return; the plan page rebuilds the sizes anyway
    int previous = page - 1;
    // Back skips pages just as Next does; from pgMaterial it goes past pgInsulation to pgMethod.
    while (previous > pgStart && IsSkipped(previous))
        --previous;
    ShowPage(previous);
}

bool TNewWizardForm::LeaveForward(int page)
{
    switch (page) {
    case pgPlan:
        return LeavePlanPage();
    case pgSize:
        return TakeOverSizes();
    case pgMethod:
        // The material rows are refilled whenever the method page is left forward; this step never
        // refuses.
        FillMaterialRows();
        return true;
    case pgMaterial:
        return LeaveMaterialPage();
    case pgNewName:
        return LeaveNewNamePage();
    default:
        return true;
    }
}

bool TNewWizardForm::Refuse(const QString& message)
{
    // Shows the error and returns false, so a leave check can refuse with a single `return
    // Refuse(...)`.
    ShowMessage(this, TMessageKind::mkError, message);
    return false;
}

TMaterialDatabase& TNewWizardForm::ListOf(TPartKindType kind) const
{
    return *FMaterials.PartMaterialDB(kind);
}

// ---- showing the wizard, house page ---------------------------------------------------------

void TNewWizardForm::SetProposal(const QString& prefecture, const QString& city)
{
    // The proposal is only stored here; Prepare applies it, and only while no prefecture is
    // selected.
    FProposedPrefecture = prefecture;
    FProposedCity = city;
}

void TNewWizardForm::Prepare()
{
    // Drops any building left from an earlier showing, so TakeBuilding returns nothing until
    // Finish runs again.
    FResult.reset();
    if (FPrefecture->currentIndex() < 0) {
        const int index = FPrefecture->findText(FProposedPrefecture);
        if (index >= 0) {
            // Setting the prefecture fires FillCities at once, so the city list is already filled
            // when the proposed city is looked up; an unknown city gives -1, leaving no city
            // selected.
            FPrefecture->setCurrentIndex(index);
            FCity->setCurrentIndex(FCity->findText(FProposedCity));
        }
    }
    // Structure and form lists are rebuilt on every showing, with the first entry selected, so
    // earlier choices do not carry over.
    FStructure->clear();
    for (std::string_view name : HouseMaterialNames)
        FStructure->addItem(Q(std::string(name)));
    FStructure->setCurrentIndex(0);
    FForm->clear();
    for (std::string_view name : HouseFormNames)
        FForm->addItem(Q(std::string(name)));
    FForm->setCurrentIndex(0);
    FillMaterialRows();
    RefreshStoryTabs();
    // Keeps the shown storey index within the storeys that exist, for example index 2 with two
    // storeys becomes 1.
    ShowStory(std::min(FShownStory, static_cast<int>(FStoreys.size()) - 1));
    ShowPage(pgStart);
}

bool TNewWizardForm::IsStartupView() const
{
    return FStartupView->isChecked();
}

void TNewWizardForm::SetStartupView(bool view)
{
    FStartupView->setChecked(view);
}

std::unique_ptr<TBuilding> TNewWizardForm::TakeBuilding()
{
    // Moves the building out; a second call without a new Finish returns null.
    return std::move(FResult);
}

void TNewWizardForm::FillCities(const QString& prefecture)
{
    FCity->clear();
    std::vector<std::string> cities;
    try {
        FCities.CityListOfSate(S(prefecture), cities);
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
    }
    for (const std::string& city : cities)
        FCity->addItem(Q(city));
    // No city is selected after a refill, so the region shows "－" until the user picks a city.
    FCity->setCurrentIndex(-1);
}

void TNewWizardForm::ShowRegion()
{
    int region = 0;
    if (FPrefecture->currentIndex() >= 0 && FCity->currentIndex() >= 0) {
        // The city database keeps the prefecture and city as state, so both must be set before
        // StandardRegion is asked.
        FCities.SetPrefecture(S(FPrefecture->currentText()));
        FCities.SetCity(S(FCity->currentText()));
        try {
            region = FCities.StandardRegion();
        } catch (const std::exception&) {
            region = 0; // the city list could not be read; FillCities said so already
        }
    }
    // A positive region shows as, for example, "6 地域"; zero, including after a read failure, shows
    // "－".
    FRegion->setText(region > 0 ? QStringLiteral("%1 地域").arg(region) : QStringLiteral("－"));
}

} // namespace kalvora::app
