// The wizard's plan page: the storeys as tabs, each storey's outline drawn on a grid.
#include "wizard/NewWizard.h"
#include "wizard/NewWizardSupport.h"

#include "drawing/BuildingView.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "wizard/PlanOutline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

using namespace wizardtext;

namespace {

// The add button refuses once this many storeys exist.
constexpr int MaxStoreys = 10;
// Starting reduced scale of the plan view; the zoom buttons change it in steps of 5.
constexpr Extended StartScale = 40;

} // namespace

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
    // Typing renames the tab at once; the storey's own Title changes only when CommitStory runs.
    connect(FStoryTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (FPlanTabs->currentIndex() >= 0)
            FPlanTabs->setTabText(FPlanTabs->currentIndex(), text);
    });
    FGridSpacing = new QLineEdit(QStringLiteral("0.90"));
    FGridSpacing->setObjectName(QStringLiteral("GridSpacingEdit"));
    FGridSpacing->setMaximumWidth(70);
    FGridSpacing->setAlignment(Qt::AlignRight);
    // Only a positive number that parses changes the grid; any other text leaves the last spacing
    // in place.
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
    // Zooming out stops at 10: from 15 it goes to 10, and from 10 the next step would give 5, so
    // nothing happens. Zooming in has no upper bound here.
    connect(zoomOut, &QPushButton::clicked, this, [this] {
        if (FPlanView->ReducedScale() - 5 >= 10)
            SetPlanScale(FPlanView->ReducedScale() - 5);
    });
    FMorePoints = new QCheckBox(QStringLiteral("移動できる点を増やす"));
    FMorePoints->setObjectName(QStringLiteral("MorePointsCheck"));
    FMorePoints->setToolTip(QStringLiteral("辺の途中の目盛りにも点を置き、ドラッグで形状を変えられるようにします"));
    // The check box asks for more movable points while the view's flag asks for fewer, hence the
    // negation.
    connect(FMorePoints, &QCheckBox::toggled, this, [this](bool more) {
        FPlanView->SetIsMinimizeBuildingLinePoint(!more);
        UpdateExtent();
    });

    FPlanView = new TBuildingView;
    FPlanView->setObjectName(QStringLiteral("PlanView"));
    // Drag mode together with the shown points, mouse position and dimensions makes the view an
    // editor of the outline.
    FPlanView->IsDragMode = true;
    FPlanView->IsViewBuildingLinePoint = true;
    FPlanView->IsViewMousePoint = true;
    FPlanView->IsViewDimension = true;
    FPlanView->SetReducedScale(StartScale);
    FPlanView->setToolTip(QStringLiteral("点をドラッグして形状を変えます（キーボード: PageDown で点を選び、矢印キーで移動）"));
    // The extent label follows every resize of the outline in the view.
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

void TNewWizardForm::RefreshStoryTabs()
{
    // Removing and adding tabs moves the current index and emits currentChanged; the flag keeps
    // StoryTabChanged from committing or switching during the rebuild.
    FIgnoreTabSignals = true;
    while (FPlanTabs->count() > 0)
        FPlanTabs->removeTab(0);
    for (const TWizardStorey& storey : FStoreys)
        FPlanTabs->addTab(Q(storey.Title));
    // FShownStory must already be the index of the storey to show, since tabs and FStoreys
    // correspond one to one.
    FPlanTabs->setCurrentIndex(FShownStory);
    FIgnoreTabSignals = false;
}

// Stores the title field and the view's outline into the shown storey; the title must be non-empty
// and differ from every other storey's title, and on refusal nothing is stored.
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
    // A storey above the first that has no outline yet starts from the one below it; the first
    // storey keeps its own outline, even an empty one.
    if (story > 0 && storey.Points.empty())
        storey.Points = FStoreys[static_cast<size_t>(story - 1)].Points;
    FStoryTitle->setText(Q(storey.Title));
    // An upper storey is drawn over the storey below it, shown in grey.
    FPlanView->SetUnderlayPoints(story > 0 ? FStoreys[static_cast<size_t>(story - 1)].Points : TGridOutline());
    FPlanView->SetBuildingPoints(storey.Points);
    FPlanView->SetIsMinimizeBuildingLinePoint(!FMorePoints->isChecked());
    // Selecting the tab here must not run StoryTabChanged, which would commit the storey just
    // shown.
    FIgnoreTabSignals = true;
    FPlanTabs->setCurrentIndex(story);
    FPlanTabs->setTabText(story, Q(storey.Title));
    FIgnoreTabSignals = false;
    UpdateExtent();
}

void TNewWizardForm::StoryTabChanged(int index)
{
    // Rebuilds, the no-tab index -1 and reselection of the shown tab are ignored.
    if (FIgnoreTabSignals || index < 0 || index == FShownStory)
        return;
    // If the shown storey cannot be committed, the tab bar is moved back so tab and view keep
    // showing the same storey.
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
    // Storeys that still have no outline take the moved storey's outline.
    for (TWizardStorey& storey : FStoreys)
        if (storey.Points.empty())
            storey.Points = moved.Points;
    // Heights are recomputed after every change to the order or number of storeys.
    FollowStoreyHeights(FStoreys);
    FShownStory = FPlanTabs->currentIndex();
    ShowStory(FShownStory);
}

void TNewWizardForm::AddStory()
{
    // The limit is checked before committing, so a full list refuses without validating the shown
    // storey.
    if (static_cast<int>(FStoreys.size()) >= MaxStoreys) {
        Refuse(QStringLiteral("これ以上階を追加できません（%1 階まで）").arg(MaxStoreys));
        return;
    }
    if (!CommitStory())
        return;
    TWizardStorey storey;
    // The new storey goes directly above the shown one, with a copy of its outline and a title
    // from NewStoreyTitle for that position.
    storey.Title = NewStoreyTitle(FStoreys, static_cast<size_t>(FShownStory) + 1);
    storey.Points = FStoreys[static_cast<size_t>(FShownStory)].Points;
    FStoreys.insert(FStoreys.begin() + FShownStory + 1, storey);
    FollowStoreyHeights(FStoreys);
    // FShownStory is advanced before the tabs are rebuilt so that RefreshStoryTabs selects the new
    // tab.
    FShownStory += 1;
    RefreshStoryTabs();
    ShowStory(FShownStory);
    FStoryTitle->setFocus();
    FStoryTitle->selectAll();
}

// The last remaining storey cannot be deleted. The shown storey is removed without committing, so
// whatever was typed for it is dropped.
void TNewWizardForm::DeleteStory()
{
    if (FStoreys.size() <= 1)
        return;
    FStoreys.erase(FStoreys.begin() + FShownStory);
    FollowStoreyHeights(FStoreys);
    // The neighbouring storey takes its place: deleting the last of three (index 2) shows index 1.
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
    // Width and height of the outline in metres with three decimals, as in 9.100.
    FExtent->setText(QStringLiteral("横幅： ") + Q(FormatFixed(FPlanView->BuildingWidth(), 3)) + QStringLiteral(" m") +
                     QStringLiteral("　　") + QStringLiteral("縦幅： ") + Q(FormatFixed(FPlanView->BuildingHeight(), 3)) +
                     QStringLiteral(" m"));
}

bool TNewWizardForm::LeavePlanPage()
{
    if (!CommitStory())
        return false;
    // Every storey above the first that has no outline takes the first storey's outline.
    for (size_t s = 1; s < FStoreys.size(); ++s)
        if (FStoreys[s].Points.empty())
            FStoreys[s].Points = FStoreys[0].Points;
    // Each outline passes through RotateToTopLeft before BuildSizes reads the storeys.
    for (TWizardStorey& storey : FStoreys)
        storey.Points = RotateToTopLeft(storey.Points);
    // The size page starts with the plan page's grid spacing and scale.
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
    // The last shown size tab is kept while it still exists: with two storeys left, a former index
    // of 3 becomes 1.
    FSizeStory = std::min(FSizeStory, static_cast<int>(FStoreys.size()) - 1);
    FIgnoreTabSignals = true;
    FSizeTabs->setCurrentIndex(FSizeStory);
    FIgnoreTabSignals = false;
    ShowSizeStory(FSizeStory);
    // Unchecking a checked box emits toggled, which also sets the plan view back to fewer points
    // for the next visit.
    FMorePoints->setChecked(false);
    return true;
}

} // namespace kalvora::app
