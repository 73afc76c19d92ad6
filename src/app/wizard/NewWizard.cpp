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

constexpr int MaxStoreys = 10;
constexpr Extended StartScale = 40;
const TGridOutline StartOutline = {{2, 2}, {12, 2}, {12, 9}, {2, 9}};

} // namespace

TNewWizardForm::TNewWizardForm(TAllMaterialDatabase& materials, TCityDatabase& cities, QWidget* parent)
    : QDialog(parent), FMaterials(materials), FCities(cities)
{
    setObjectName(QStringLiteral("NewWizardForm"));
    setWindowTitle(QStringLiteral("新規作成ウィザード"));
    FStoreys.push_back({"1階", StartOutline, {}, 2.4L});

    FRows = {TMaterialRow{TPartKindType::pkWall, QStringLiteral("外壁")},
             TMaterialRow{TPartKindType::pkCeiling, QStringLiteral("天井")},
             TMaterialRow{TPartKindType::pkRoof, QStringLiteral("屋根")},
             TMaterialRow{TPartKindType::pkFloor, QStringLiteral("床")}};

    FCaption = new QLabel;
    FCaption->setObjectName(QStringLiteral("PageCaption"));
    QFont captionFont = FCaption->font();
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.3);
    captionFont.setBold(true);
    FCaption->setFont(captionFont);
    FCaption->setContentsMargins(8, 8, 8, 8);
    FCaption->setAutoFillBackground(true);
    FCaption->setBackgroundRole(QPalette::Base);

    FPages = new QStackedWidget;
    FPages->addWidget(Page(QStringLiteral("スタート"), CreateStartPage()));
    FPages->addWidget(Page(QStringLiteral("住宅"), CreateHousePage()));
    FPages->addWidget(Page(QStringLiteral("概略平面図"), CreatePlanPage()));
    FPages->addWidget(Page(QStringLiteral("寸法入力"), CreateSizePage()));
    FPages->addWidget(Page(QStringLiteral("断熱工法"), CreateMethodPage()));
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
    ShowPage(pgStart);
}

TNewWizardForm::~TNewWizardForm() = default;

QWidget* TNewWizardForm::Page(const QString& caption, QWidget* content)
{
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
    FPrefecture->setCurrentIndex(-1);
    FCity = new QComboBox;
    FCity->setObjectName(QStringLiteral("CityCombo"));
    FCity->setMinimumContentsLength(16);
    FStructure = new QComboBox;
    FStructure->setObjectName(QStringLiteral("StructureCombo"));
    FRegion = new QLabel(QStringLiteral("－"));
    FRegion->setObjectName(QStringLiteral("RegionLabel"));
    connect(FPrefecture, &QComboBox::currentTextChanged, this, &TNewWizardForm::FillCities);
    connect(FCity, &QComboBox::currentIndexChanged, this, &TNewWizardForm::ShowRegion);
    form->addRow(QStringLiteral("戸建形式"), FForm);
    form->addRow(QStringLiteral("都道府県"), FPrefecture);
    form->addRow(QStringLiteral("市町村"), FCity);
    form->addRow(QStringLiteral("地域区分"), FRegion);
    form->addRow(QStringLiteral("構造の種別"), FStructure);
    return page;
}

QWidget* TNewWizardForm::CreatePlanPage()
{
    auto* page = new QWidget;
    FPlanTabs = new QTabBar;
    FPlanTabs->setObjectName(QStringLiteral("PlanTabs"));
    FPlanTabs->setMovable(true);
    FPlanTabs->setExpanding(false);
    connect(FPlanTabs, &QTabBar::currentChanged, this, &TNewWizardForm::StoryTabChanged);
    connect(FPlanTabs, &QTabBar::tabMoved, this, &TNewWizardForm::StoryTabMoved);

    FStoryTitle = new QLineEdit;
    FStoryTitle->setObjectName(QStringLiteral("StoryTitleEdit"));
    connect(FStoryTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (FPlanTabs->currentIndex() >= 0)
            FPlanTabs->setTabText(FPlanTabs->currentIndex(), text);
    });
    FGridSpacing = new QLineEdit(QStringLiteral("0.90"));
    FGridSpacing->setObjectName(QStringLiteral("GridSpacingEdit"));
    FGridSpacing->setMaximumWidth(70);
    FGridSpacing->setAlignment(Qt::AlignRight);
    connect(FGridSpacing, &QLineEdit::textEdited, this, [this](const QString&) {
        Extended spacing = 0;
        if (ReadNumber(FGridSpacing, spacing) && spacing > 0) {
            FPlanView->SetGridSpacing(spacing);
            UpdateExtent();
        }
    });
    FPlanDirection = new QComboBox;
    FPlanDirection->setObjectName(QStringLiteral("PlanDirectionCombo"));
    // The plan's top may face any of the eight directions; north first, as most plans are drawn.
    for (const TDirectionType direction : PlanDirections)
        FPlanDirection->addItem(Q(GetDirectionName(direction)));
    auto* add = new QPushButton(QStringLiteral("階追加"));
    add->setObjectName(QStringLiteral("AddStoryButton"));
    auto* remove = new QPushButton(QStringLiteral("階削除"));
    remove->setObjectName(QStringLiteral("DeleteStoryButton"));
    auto* zoomIn = new QPushButton(QStringLiteral("拡大"));
    auto* zoomOut = new QPushButton(QStringLiteral("縮小"));
    connect(add, &QPushButton::clicked, this, &TNewWizardForm::AddStory);
    connect(remove, &QPushButton::clicked, this, &TNewWizardForm::DeleteStory);
    connect(zoomIn, &QPushButton::clicked, this, [this] { SetPlanScale(FPlanView->ReducedScale() + 5); });
    connect(zoomOut, &QPushButton::clicked, this, [this] {
        if (FPlanView->ReducedScale() - 5 >= 10)
            SetPlanScale(FPlanView->ReducedScale() - 5);
    });
    FMorePoints = new QCheckBox(QStringLiteral("移動できる点を増やす"));
    FMorePoints->setObjectName(QStringLiteral("MorePointsCheck"));
    FMorePoints->setToolTip(QStringLiteral("辺の途中の目盛りにも点を置き、ドラッグで形状を変えられるようにします"));
    connect(FMorePoints, &QCheckBox::toggled, this, [this](bool more) {
        FPlanView->SetIsMinimizeBuildingLinePoint(!more);
        UpdateExtent();
    });

    FPlanView = new TBuildingView;
    FPlanView->setObjectName(QStringLiteral("PlanView"));
    FPlanView->IsDragMode = true;
    FPlanView->IsViewBuildingLinePoint = true;
    FPlanView->IsViewMousePoint = true;
    FPlanView->IsViewDimension = true;
    FPlanView->SetReducedScale(StartScale);
    FPlanView->setToolTip(QStringLiteral("点をドラッグして形状を変えます（キーボード: PageDown で点を選び、矢印キーで移動）"));
    connect(FPlanView, &TBuildingView::buildingResized, this, &TNewWizardForm::UpdateExtent);
    auto* scroll = new QScrollArea;
    scroll->setWidget(FPlanView);
    scroll->setWidgetResizable(true);
    FExtent = new QLabel;
    FExtent->setObjectName(QStringLiteral("ExtentLabel"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("タイトル")));
    top->addWidget(FStoryTitle);
    top->addWidget(add);
    top->addWidget(remove);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("グリッド間隔")));
    top->addWidget(FGridSpacing);
    top->addWidget(new QLabel(QStringLiteral("m")));
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("図面上方位")));
    top->addWidget(FPlanDirection);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FExtent);
    bottom->addStretch();
    bottom->addWidget(FMorePoints);
    bottom->addWidget(zoomIn);
    bottom->addWidget(zoomOut);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FPlanTabs);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addLayout(bottom);
    return page;
}

QWidget* TNewWizardForm::CreateSizePage()
{
    auto* page = new QWidget;
    FSizeTabs = new QTabBar;
    FSizeTabs->setObjectName(QStringLiteral("SizeTabs"));
    FSizeTabs->setExpanding(false);
    connect(FSizeTabs, &QTabBar::currentChanged, this, &TNewWizardForm::SizeTabChanged);
    FSizeView = new TBuildingView;
    FSizeView->setObjectName(QStringLiteral("SizeView"));
    auto* scroll = new QScrollArea;
    scroll->setWidget(FSizeView);
    scroll->setWidgetResizable(true);
    FStoryHeight = new QLineEdit;
    FStoryHeight->setObjectName(QStringLiteral("StoryHeightEdit"));
    FStoryHeight->setMaximumWidth(70);
    FStoryHeight->setAlignment(Qt::AlignRight);
    auto* zoomIn = new QPushButton(QStringLiteral("拡大"));
    auto* zoomOut = new QPushButton(QStringLiteral("縮小"));
    connect(zoomIn, &QPushButton::clicked, this, [this] { ZoomSizes(5); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { ZoomSizes(-5); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("寸法を入力（単位 m）")));
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("階高さ")));
    top->addWidget(FStoryHeight);
    top->addWidget(new QLabel(QStringLiteral("m")));
    top->addSpacing(16);
    top->addWidget(zoomIn);
    top->addWidget(zoomOut);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FSizeTabs);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addWidget(Note(QStringLiteral("寸法を変えても図の形は変わりません。図と実際の寸法の比率が違っていても構いません。")));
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
    if (page == pgFinish) {
        if (Finish())
            accept();
        return;
    }
    if (!LeaveForward(page))
        return;
    int next = page + 1;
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
    FProposedPrefecture = prefecture;
    FProposedCity = city;
}

void TNewWizardForm::Prepare()
{
    FResult.reset();
    if (FPrefecture->currentIndex() < 0) {
        const int index = FPrefecture->findText(FProposedPrefecture);
        if (index >= 0) {
            FPrefecture->setCurrentIndex(index);
            FCity->setCurrentIndex(FCity->findText(FProposedCity));
        }
    }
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
    FCity->setCurrentIndex(-1);
}

void TNewWizardForm::ShowRegion()
{
    int region = 0;
    if (FPrefecture->currentIndex() >= 0 && FCity->currentIndex() >= 0) {
        FCities.SetPrefecture(S(FPrefecture->currentText()));
        FCities.SetCity(S(FCity->currentText()));
        try {
            region = FCities.StandardRegion();
        } catch (const std::exception&) {
            region = 0; // the city list could not be read; FillCities said so already
        }
    }
    FRegion->setText(region > 0 ? QStringLiteral("%1 地域").arg(region) : QStringLiteral("－"));
}

// ---- plan page ------------------------------------------------------------------------------

void TNewWizardForm::RefreshStoryTabs()
{
    FIgnoreTabSignals = true;
    while (FPlanTabs->count() > 0)
        FPlanTabs->removeTab(0);
    for (const TWizardStorey& storey : FStoreys)
        FPlanTabs->addTab(Q(storey.Title));
    FPlanTabs->setCurrentIndex(FShownStory);
    FIgnoreTabSignals = false;
}

bool TNewWizardForm::CommitStory()
{
    const std::string title = S(FStoryTitle->text());
    if (title.empty())
        return Refuse(QStringLiteral("階タイトルが入力されていません"));
    for (int s = 0; s < static_cast<int>(FStoreys.size()); ++s)
        if (s != FShownStory && FStoreys[static_cast<size_t>(s)].Title == title)
            return Refuse(QStringLiteral("階タイトルが重なっています"));
    TWizardStorey& storey = FStoreys[static_cast<size_t>(FShownStory)];
    storey.Title = title;
    storey.Points = FPlanView->BuildingPoints();
    return true;
}

void TNewWizardForm::ShowStory(int story)
{
    FShownStory = story;
    TWizardStorey& storey = FStoreys[static_cast<size_t>(story)];
    if (story > 0 && storey.Points.empty())
        storey.Points = FStoreys[static_cast<size_t>(story - 1)].Points;
    FStoryTitle->setText(Q(storey.Title));
    // An upper storey is drawn over the storey below it, shown in grey.
    FPlanView->SetUnderlayPoints(story > 0 ? FStoreys[static_cast<size_t>(story - 1)].Points : TGridOutline());
    FPlanView->SetBuildingPoints(storey.Points);
    FPlanView->SetIsMinimizeBuildingLinePoint(!FMorePoints->isChecked());
    FIgnoreTabSignals = true;
    FPlanTabs->setCurrentIndex(story);
    FPlanTabs->setTabText(story, Q(storey.Title));
    FIgnoreTabSignals = false;
    UpdateExtent();
}

void TNewWizardForm::StoryTabChanged(int index)
{
    if (FIgnoreTabSignals || index < 0 || index == FShownStory)
        return;
    if (!CommitStory()) {
        FIgnoreTabSignals = true;
        FPlanTabs->setCurrentIndex(FShownStory);
        FIgnoreTabSignals = false;
        return;
    }
    ShowStory(index);
}

void TNewWizardForm::StoryTabMoved(int from, int to)
{
    // The shown story moves with its tab: take what was typed for it first.
    TWizardStorey shown = FStoreys[static_cast<size_t>(FShownStory)];
    shown.Title = S(FStoryTitle->text());
    shown.Points = FPlanView->BuildingPoints();
    FStoreys[static_cast<size_t>(FShownStory)] = shown;
    TWizardStorey moved = FStoreys[static_cast<size_t>(from)];
    FStoreys.erase(FStoreys.begin() + from);
    FStoreys.insert(FStoreys.begin() + to, moved);
    for (TWizardStorey& storey : FStoreys)
        if (storey.Points.empty())
            storey.Points = moved.Points;
    FollowStoreyHeights(FStoreys);
    FShownStory = FPlanTabs->currentIndex();
    ShowStory(FShownStory);
}

void TNewWizardForm::AddStory()
{
    if (static_cast<int>(FStoreys.size()) >= MaxStoreys) {
        Refuse(QStringLiteral("これ以上階を追加できません（%1 階まで）").arg(MaxStoreys));
        return;
    }
    if (!CommitStory())
        return;
    TWizardStorey storey;
    storey.Title = NewStoreyTitle(FStoreys, static_cast<size_t>(FShownStory) + 1);
    storey.Points = FStoreys[static_cast<size_t>(FShownStory)].Points;
    FStoreys.insert(FStoreys.begin() + FShownStory + 1, storey);
    FollowStoreyHeights(FStoreys);
    FShownStory += 1;
    RefreshStoryTabs();
    ShowStory(FShownStory);
    FStoryTitle->setFocus();
    FStoryTitle->selectAll();
}

void TNewWizardForm::DeleteStory()
{
    if (FStoreys.size() <= 1)
        return;
    FStoreys.erase(FStoreys.begin() + FShownStory);
    FollowStoreyHeights(FStoreys);
    FShownStory = std::min(FShownStory, static_cast<int>(FStoreys.size()) - 1);
    RefreshStoryTabs();
    ShowStory(FShownStory);
}

void TNewWizardForm::SetPlanScale(Extended scale)
{
    FPlanView->SetReducedScale(scale);
}

void TNewWizardForm::UpdateExtent()
{
    FExtent->setText(QStringLiteral("横幅： ") + Q(FormatFixed(FPlanView->BuildingWidth(), 3)) + QStringLiteral(" m") +
                     QStringLiteral("　　") + QStringLiteral("縦幅： ") + Q(FormatFixed(FPlanView->BuildingHeight(), 3)) +
                     QStringLiteral(" m"));
}

bool TNewWizardForm::LeavePlanPage()
{
    if (!CommitStory())
        return false;
    for (size_t s = 1; s < FStoreys.size(); ++s)
        if (FStoreys[s].Points.empty())
            FStoreys[s].Points = FStoreys[0].Points;
    for (TWizardStorey& storey : FStoreys)
        storey.Points = RotateToTopLeft(storey.Points);
    FSizeView->SetGridSpacing(FPlanView->GridSpacing());
    FSizeView->SetReducedScale(FPlanView->ReducedScale());
    FIgnoreTabSignals = true;
    while (FSizeTabs->count() > 0)
        FSizeTabs->removeTab(0);
    for (const TWizardStorey& storey : FStoreys)
        FSizeTabs->addTab(Q(storey.Title));
    // Tabs added while the page is hidden do not tell the page's layout their height by
    // themselves: without this the tab bar stays zero pixels high.
    FSizeTabs->updateGeometry();
    FIgnoreTabSignals = false;
    BuildSizes();
    FSizeStory = std::min(FSizeStory, static_cast<int>(FStoreys.size()) - 1);
    FIgnoreTabSignals = true;
    FSizeTabs->setCurrentIndex(FSizeStory);
    FIgnoreTabSignals = false;
    ShowSizeStory(FSizeStory);
    FMorePoints->setChecked(false);
    return true;
}

// ---- size page ------------------------------------------------------------------------------

void TNewWizardForm::BuildSizes()
{
    for (size_t s = 0; s < FStoreys.size(); ++s) {
        std::vector<TBuildingSize> sizes = OutlineSizes(FStoreys[s].Points, FSizeView->GridSpacing(),
                                                        FSizeView->ReducedScale(), static_cast<std::int32_t>(s));
        // A length the user typed stays as long as its interval is still part of the outline, so
        // going back to adjust the sketch (or zooming) does not throw the typing away.
        for (TBuildingSize& size : sizes)
            for (const TBuildingSize& typed : FStoreys[s].Sizes)
                if (typed.Kind == size.Kind && typed.P1 == size.P1 && typed.P2 == size.P2)
                    size.Size = typed.Size;
        FStoreys[s].Sizes = std::move(sizes);
    }
}

void TNewWizardForm::ShowSizeStory(int story)
{
    FSizeStory = story;
    qDeleteAll(FSizeFields);
    FSizeFields.clear();
    const TWizardStorey& storey = FStoreys[static_cast<size_t>(story)];
    FSizeView->SetBuildingPoints(storey.Points);
    FSizeView->Dimensionlines.clear();
    FSizeView->SelectLine = QRect();
    const Extended step = FSizeView->Step();
    std::vector<QRect> placedVertical;
    for (size_t i = 0; i < storey.Sizes.size(); ++i) {
        const TBuildingSize& size = storey.Sizes[i];
        const bool yoko = size.Kind == TBuildingSizeKind::bsYoko;
        auto* field = new QLineEdit(Q(FormatFixed(size.Size, 3)), FSizeView);
        field->setObjectName(QStringLiteral("SizeEdit%1").arg(i));
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(52);
        field->setToolTip(yoko ? QStringLiteral("横方向の寸法(m)を入力") : QStringLiteral("縦方向の寸法(m)を入力"));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, yoko ? QColor(225, 238, 255) : QColor(226, 246, 226));
        field->setPalette(palette);
        QRect place(size.EditLeft, size.EditTop, field->width(), field->sizeHint().height());
        if (!yoko) {
            // Vertical inputs of the same column would cover each other: move them aside.
            while (std::any_of(placedVertical.begin(), placedVertical.end(),
                                [&](const QRect& other) { return other.intersects(place); }))
                place.translate(place.width() + 10, 0);
            placedVertical.push_back(place);
            FSizeView->Dimensionlines.push_back(QRect(QPoint(place.left(), SnapToGrid(RoundHalfEven(size.P1 * step), step)),
                                                      QPoint(place.left(), SnapToGrid(RoundHalfEven(size.P2 * step), step))));
        }
        field->move(place.topLeft());
        field->installEventFilter(this);
        field->show();
        FSizeFields.push_back(field);
    }
    QWidget::setTabOrder(FStoryHeight, FSizeFields.empty() ? FStoryHeight : FSizeFields.front());
    for (size_t i = 1; i < FSizeFields.size(); ++i)
        QWidget::setTabOrder(FSizeFields[i - 1], FSizeFields[i]);
    FStoryHeight->setText(Q(FloatToText(storey.Height)));
    FSizeView->update();
}

void TNewWizardForm::HighlightSize(int field)
{
    const TWizardStorey& storey = FStoreys[static_cast<size_t>(FSizeStory)];
    if (field < 0 || field >= static_cast<int>(storey.Sizes.size()))
        return;
    const TBuildingSize& size = storey.Sizes[static_cast<size_t>(field)];
    // The side the interval measures: horizontal ones on their own side, vertical ones on the
    // outline's right-hand edge.
    std::int32_t row = 0, column = 0;
    for (const TGridPoint& p : storey.Points)
        column = std::max(column, p.X);
    const Extended f = FSizeView->Step();
    if (f > 0)
        row = RoundHalfEven((size.EditTop + 10.5L) / f);
    FSizeView->SelectLine = size.Kind == TBuildingSizeKind::bsYoko ? QRect(QPoint(size.P1, row), QPoint(size.P2, row))
                                                                   : QRect(QPoint(column, size.P1), QPoint(column, size.P2));
    FSizeView->update();
}

bool TNewWizardForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter) {
        const auto it = std::find(FSizeFields.begin(), FSizeFields.end(), watched);
        if (it != FSizeFields.end())
            HighlightSize(static_cast<int>(it - FSizeFields.begin()));
    }
    return QDialog::eventFilter(watched, event);
}

bool TNewWizardForm::TakeOverSizes()
{
    if (FSizeStory >= static_cast<int>(FStoreys.size()))
        return true;
    TWizardStorey& storey = FStoreys[static_cast<size_t>(FSizeStory)];
    for (size_t i = 0; i < FSizeFields.size() && i < storey.Sizes.size(); ++i) {
        Extended value = 0;
        if (!ReadNumber(FSizeFields[i], value)) {
            FSizeFields[i]->setFocus();
            FSizeFields[i]->selectAll();
            return Refuse(storey.Sizes[i].Kind == TBuildingSizeKind::bsYoko ? QStringLiteral("横寸法が正しくありません")
                                                                            : QStringLiteral("縦寸法が正しくありません"));
        }
        storey.Sizes[i].Size = value;
    }
    // A height the user changed is this storey's own from now on; the storeys above follow it.
    Extended height = 0;
    if (S(FStoryHeight->text()) != FloatToText(storey.Height) && ReadNumber(FStoryHeight, height)) {
        storey.Height = height;
        storey.IsHeightTyped = true;
    }
    FollowStoreyHeights(FStoreys);
    return true;
}

void TNewWizardForm::SizeTabChanged(int index)
{
    if (FIgnoreTabSignals || index < 0 || index == FSizeStory)
        return;
    if (!TakeOverSizes()) {
        FIgnoreTabSignals = true;
        FSizeTabs->setCurrentIndex(FSizeStory);
        FIgnoreTabSignals = false;
        return;
    }
    ShowSizeStory(index);
}

void TNewWizardForm::ZoomSizes(Extended delta)
{
    const Extended scale = FSizeView->ReducedScale() + delta;
    if (scale < 10)
        return;
    FSizeView->SetReducedScale(scale);
    BuildSizes();
    ShowSizeStory(FSizeStory);
}

} // namespace kalvora::app
