#include "engine/widgets/CGUITable.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/os/SEvent.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"
#include "engine/widgets/GUIAttributeIndex.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIFileCounts.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"

namespace ruv
{
namespace gui
{

const c8* const GUIColumnOrderingNames[EGCO_COUNT + 1] = {"none", "custom", "ascend", "descend", "ascend_descend",
	nullptr};
const c8* const GUIOrderingModeNames[EGOM_COUNT] = {"ascending", "descending", nullptr};

using namespace input;

namespace
{

core::stringc attributeName(const c8* stem, u32 i, const c8* suffix)
{
	core::stringc name(stem);
	name += i;
	name += suffix;
	return name;
}

core::stringc cellName(u32 row, u32 column, const c8* suffix)
{
	core::stringc name("Row");
	name += row;
	name += "cell";
	name += column;
	name += suffix;
	return name;
}

//! Character codes compared one by one; a prefix is the lesser.
bool textLess(const core::stringw& a, const core::stringw& b)
{
	const u32 n = a.size() < b.size() ? a.size() : b.size();
	for (u32 i = 0; i < n; ++i)
		if (a[i] != b[i])
			return a[i] < b[i];
	return a.size() < b.size();
}

} // namespace

CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool clip, bool drawBackground, bool moveOverSelect)
	: IGUITable(environment, parent, id, rectangle), Font(nullptr), VerticalScrollBar(nullptr),
	  HorizontalScrollBar(nullptr), Clip(clip), DrawBack(drawBackground), MoveOverSelect(moveOverSelect),
	  Selecting(false), CurrentResizedColumn(-1), ResizeStart(0), ResizableColumns(true), SelectableColumn(false),
	  ItemHeight(0), TotalItemHeight(0), TotalItemWidth(0), Selected(-1), SelectedColumn(0), CellHeightPadding(2),
	  CellWidthPadding(5), ActiveTab(-1), CurrentOrdering(EGOM_NONE), DrawFlags(EGTDF_ROWS | EGTDF_COLUMNS | EGTDF_ACTIVE_ROW)
{
	if (Environment)
	{
		IGUIScrollBar** bars[2] = {&VerticalScrollBar, &HorizontalScrollBar};
		for (int i = 0; i < 2; ++i)
		{
			IGUIScrollBar* bar = Environment->addScrollBar(i == 1, core::rect<s32>(0, 0, 100, 100), this, -1);
			if (!bar)
				continue;
			bar->grab();
			bar->setNotClipped(false);
			bar->setSubElement(true);
			*bars[i] = bar;
		}
	}
	refreshControls();
}

CGUITable::~CGUITable()
{
	if (VerticalScrollBar)
		VerticalScrollBar->drop();
	if (HorizontalScrollBar)
		HorizontalScrollBar->drop();
	if (Font)
		Font->drop();
}

CGUITable::Cell CGUITable::newCell() const
{
	Cell cell;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	cell.Color = skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor(255, 0, 0, 0);
	return cell;
}

void CGUITable::post(s32 kind)
{
	if (!Parent)
		return;
	GUISelfHold hold(this);
	reportGUIEvent(Parent, this, kind);
}

void CGUITable::addColumn(const wchar_t* caption, s32 columnIndex)
{
	Column column;
	column.Name = caption ? caption : L"";
	const s64 nameWidth = Font ? Font->getDimension(column.Name.c_str()).width : 0;
	column.Width = static_cast<u32>(clampCoordinate(nameWidth + 2 * s64(CellWidthPadding) + 15));
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (skin)
		column.TextColor = skin->getColor(EGDC_BUTTON_TEXT);

	if (columnIndex < 0 || static_cast<u32>(columnIndex) >= Columns.size())
	{
		Columns.push_back(column);
		for (u32 i = 0; i < Rows.size(); ++i)
			Rows[i].Items.push_back(newCell());
	}
	else
	{
		Columns.insert(column, static_cast<u32>(columnIndex));
		for (u32 i = 0; i < Rows.size(); ++i)
			Rows[i].Items.insert(newCell(), static_cast<u32>(columnIndex));
	}
	if (ActiveTab == -1)
		ActiveTab = 0;
	recalculateWidths();
}

void CGUITable::removeColumn(u32 columnIndex)
{
	if (columnIndex < Columns.size())
	{
		Columns.erase(columnIndex);
		for (u32 i = 0; i < Rows.size(); ++i)
			Rows[i].Items.erase(columnIndex);
	}
	if (static_cast<s32>(columnIndex) <= ActiveTab)
		ActiveTab = Columns.size() ? 0 : -1;
	recalculateWidths();
}

s32 CGUITable::getColumnCount() const { return static_cast<s32>(Columns.size()); }

s32 CGUITable::getRowCount() const { return static_cast<s32>(Rows.size()); }

s32 CGUITable::getColumnWidth(u32 columnIndex) const
{
	return columnIndex < Columns.size() ? static_cast<s32>(Columns[columnIndex].Width) : 0;
}

bool CGUITable::setActiveColumn(s32 idx, bool doOrder)
{
	if (idx < 0 || static_cast<u32>(idx) >= Columns.size())
		return false;
	GUISelfHold hold(this);
	const s32 old = ActiveTab;
	ActiveTab = idx;
	if (doOrder)
	{
		switch (Columns[idx].OrderingMode)
		{
		case EGCO_NONE:
			CurrentOrdering = EGOM_NONE;
			break;
		case EGCO_CUSTOM:
			CurrentOrdering = EGOM_NONE;
			post(EGET_TABLE_HEADER_CHANGED);
			break;
		case EGCO_ASCENDING:
			CurrentOrdering = EGOM_ASCENDING;
			break;
		case EGCO_DESCENDING:
			CurrentOrdering = EGOM_DESCENDING;
			break;
		case EGCO_FLIP_ASCENDING_DESCENDING:
			CurrentOrdering = CurrentOrdering == EGOM_ASCENDING ? EGOM_DESCENDING : EGOM_ASCENDING;
			break;
		default:
			CurrentOrdering = EGOM_NONE;
			break;
		}
		orderRows(getActiveColumn(), CurrentOrdering);
	}
	if (idx != old)
		post(EGET_TABLE_HEADER_CHANGED);
	return true;
}

s32 CGUITable::getActiveColumn() const { return ActiveTab; }

EGUI_ORDERING_MODE CGUITable::getActiveColumnOrdering() const { return CurrentOrdering; }

void CGUITable::setColumnWidth(u32 columnIndex, u32 width)
{
	if (columnIndex < Columns.size())
	{
		const s64 nameWidth = Font ? Font->getDimension(Columns[columnIndex].Name.c_str()).width : 0;
		const u32 minWidth = static_cast<u32>(clampCoordinate(nameWidth + 2 * s64(CellWidthPadding)));
		Columns[columnIndex].Width = width < minWidth ? minWidth : width;
		for (u32 i = 0; i < Rows.size(); ++i)
			breakText(Rows[i].Items[columnIndex].Text, Rows[i].Items[columnIndex].BrokenText,
				Columns[columnIndex].Width);
	}
	recalculateWidths();
}

void CGUITable::setResizableColumns(bool resizable) { ResizableColumns = resizable; }

bool CGUITable::hasResizableColumns() const { return ResizableColumns; }

void CGUITable::setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode)
{
	if (columnIndex < Columns.size())
		Columns[columnIndex].OrderingMode = mode;
}

s32 CGUITable::getSelected() const { return Selected; }

s32 CGUITable::getSelectedColumn() const { return SelectedColumn; }

u32 CGUITable::addRow(u32 rowIndex)
{
	if (rowIndex > Rows.size())
		return Rows.size();
	Row row;
	for (u32 i = 0; i < Columns.size(); ++i)
		row.Items.push_back(newCell());
	if (rowIndex == Rows.size())
		Rows.push_back(row);
	else
		Rows.insert(row, rowIndex);
	recalculateHeights();
	return rowIndex;
}

void CGUITable::removeRow(u32 rowIndex)
{
	if (rowIndex >= Rows.size())
		return;
	Rows.erase(rowIndex);
	if (Selected >= static_cast<s32>(Rows.size()))
		Selected = static_cast<s32>(Rows.size()) - 1;
	recalculateHeights();
}

void CGUITable::clearRows()
{
	Rows.clear();
	if (VerticalScrollBar)
		VerticalScrollBar->setPos(0);
	recalculateHeights();
}

void CGUITable::clear()
{
	Rows.clear();
	Columns.clear();
	if (VerticalScrollBar)
		VerticalScrollBar->setPos(0);
	if (HorizontalScrollBar)
		HorizontalScrollBar->setPos(0);
	recalculateHeights();
	TotalItemWidth = 0;
	checkScrollbars();
}

void CGUITable::swapRows(u32 rowIndexA, u32 rowIndexB)
{
	if (rowIndexA >= Rows.size() || rowIndexB >= Rows.size())
		return;
	Row swap = Rows[rowIndexA];
	Rows[rowIndexA] = Rows[rowIndexB];
	Rows[rowIndexB] = swap;
	if (Selected == static_cast<s32>(rowIndexA))
		Selected = static_cast<s32>(rowIndexB);
	else if (Selected == static_cast<s32>(rowIndexB))
		Selected = static_cast<s32>(rowIndexA);
}

void CGUITable::orderRows(s32 columnIndex, EGUI_ORDERING_MODE mode)
{
	if (columnIndex == -1)
		columnIndex = getActiveColumn();
	// a column past the count (clear keeps the active column) has no cells to compare
	if (columnIndex < 0 || static_cast<u32>(columnIndex) >= Columns.size())
		return;
	if (mode != EGOM_ASCENDING && mode != EGOM_DESCENDING)
		return;
	const u32 n = Rows.size();
	for (u32 p = 0; p + 1 < n; ++p)
		for (u32 j = 0; j + 1 < n - p; ++j)
		{
			const core::stringw& a = Rows[j].Items[columnIndex].Text;
			const core::stringw& b = Rows[j + 1].Items[columnIndex].Text;
			if (mode == EGOM_ASCENDING ? textLess(b, a) : textLess(a, b))
				swapRows(j, j + 1);
		}
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text)
{
	if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
		return;
	Cell& cell = Rows[rowIndex].Items[columnIndex];
	cell.Text = text ? text : L"";
	breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
		cell.Color = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color)
{
	if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
		return;
	Cell& cell = Rows[rowIndex].Items[columnIndex];
	cell.Text = text ? text : L"";
	breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
	cell.Color = color;
}

void CGUITable::setCellData(u32 rowIndex, u32 columnIndex, void* data)
{
	if (rowIndex < Rows.size() && columnIndex < Columns.size())
		Rows[rowIndex].Items[columnIndex].Data = data;
}

void CGUITable::setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color)
{
	if (rowIndex < Rows.size() && columnIndex < Columns.size())
		Rows[rowIndex].Items[columnIndex].Color = color;
}

const wchar_t* CGUITable::getCellText(u32 rowIndex, u32 columnIndex) const
{
	return rowIndex < Rows.size() && columnIndex < Columns.size() ? Rows[rowIndex].Items[columnIndex].Text.c_str()
																  : nullptr;
}

const wchar_t* CGUITable::getCellBrokenText(u32 rowIndex, u32 columnIndex) const
{
	return rowIndex < Rows.size() && columnIndex < Columns.size()
		? Rows[rowIndex].Items[columnIndex].BrokenText.c_str()
		: nullptr;
}

void* CGUITable::getCellData(u32 rowIndex, u32 columnIndex) const
{
	return rowIndex < Rows.size() && columnIndex < Columns.size() ? Rows[rowIndex].Items[columnIndex].Data : nullptr;
}

void CGUITable::setDrawFlags(s32 flags) { DrawFlags = flags; }

s32 CGUITable::getDrawFlags() const { return DrawFlags; }

void CGUITable::setSelectableColumn(bool selectable) { SelectableColumn = selectable; }

bool CGUITable::getSelectableColumn() const { return SelectableColumn; }

void CGUITable::breakText(const core::stringw& text, core::stringw& brokenText, u32 cellWidth)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	if (!Font || !font)
		return;
	const u32 limit = cellWidth - 2 * static_cast<u32>(CellWidthPadding);
	const s64 dotsLimit = s64(limit) - font->getDimension(L"...").width;
	core::stringw line, lineDots;
	u32 size = 0;
	// the line's width is kept as the sum of its characters' widths, so that a long
	// text costs one measure per character
	s64 lineWidth = 0;
	bool cut = false;
	for (u32 i = 0; i < text.size(); ++i)
	{
		const wchar_t c = text[i];
		if (c == L'\n')
		{
			cut = true;
			break;
		}
		const wchar_t one[2] = {c, 0};
		const s32 w = font->getDimension(one).width;
		size += static_cast<u32>(w);
		if (size > limit)
		{
			cut = true;
			break;
		}
		if (lineWidth + w > dotsLimit)
			lineDots = line;
		line.append(c);
		lineWidth += w;
	}
	if (cut)
	{
		brokenText = lineDots;
		brokenText.append(L"...");
	}
	else
		brokenText = line;
}

void CGUITable::recalculateWidths()
{
	s64 total = 0;
	for (u32 i = 0; i < Columns.size(); ++i)
		total += Columns[i].Width;
	TotalItemWidth = clampCoordinate(total);
	checkScrollbars();
}

void CGUITable::refreshFont()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	if (font == Font)
		return;
	if (Font)
		Font->drop();
	Font = font;
	ItemHeight = 0;
	if (Font)
	{
		Font->grab();
		ItemHeight = clampCoordinate(s64(Font->getDimension(L"A").height) + 2 * s64(CellHeightPadding));
	}
}

void CGUITable::recalculateHeights()
{
	// without a skin the heights stay as they are
	if (!Environment || !Environment->getSkin())
		return;
	refreshFont();
	TotalItemHeight = clampCoordinate(s64(ItemHeight) * Rows.size());
	checkScrollbars();
}

void CGUITable::checkScrollbars()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin || !VerticalScrollBar || !HorizontalScrollBar)
		return;
	const s64 s = skin->getSize(EGDS_SCROLLBAR_SIZE);
	const bool wasVertical = VerticalScrollBar->isVisible();
	const bool wasHorizontal = HorizontalScrollBar->isVisible();
	VerticalScrollBar->setVisible(false);
	HorizontalScrollBar->setVisible(false);

	const s64 clientWidth = s64(AbsoluteRect.bottomRight.X) - AbsoluteRect.topLeft.X - 1;
	s64 bottom = AbsoluteRect.bottomRight.Y;
	if (TotalItemWidth > clientWidth)
	{
		HorizontalScrollBar->setVisible(true);
		HorizontalScrollBar->setMax(clampToS32(TotalItemWidth - clientWidth));
		bottom -= s;
	}
	const s64 clientHeight = bottom - AbsoluteRect.topLeft.Y - ItemHeight - 2;
	if (TotalItemHeight > clientHeight)
	{
		VerticalScrollBar->setVisible(true);
		VerticalScrollBar->setMax(clampToS32(TotalItemHeight - clientHeight));
		if (!HorizontalScrollBar->isVisible() && TotalItemWidth > clientWidth - s)
		{
			HorizontalScrollBar->setVisible(true);
			HorizontalScrollBar->setMax(clampToS32(TotalItemWidth - (clientWidth - s)));
		}
	}

	const s64 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
	if (VerticalScrollBar->isVisible())
	{
		if (!wasVertical)
			VerticalScrollBar->setPos(0);
		const s64 barBottom = HorizontalScrollBar->isVisible() ? h - s - 1 : h - 1;
		VerticalScrollBar->setRelativePosition(
			core::rect<s32>(clampCoordinate(w - s), 1, clampCoordinate(w - 1), clampCoordinate(barBottom)));
	}
	if (HorizontalScrollBar->isVisible())
	{
		if (!wasHorizontal)
			HorizontalScrollBar->setPos(0);
		const s64 barRight = VerticalScrollBar->isVisible() ? w - s - 1 : w - 1;
		HorizontalScrollBar->setRelativePosition(
			core::rect<s32>(1, clampCoordinate(h - s), clampCoordinate(barRight), clampCoordinate(h - 1)));
	}
}

void CGUITable::refreshControls()
{
	updateAbsolutePosition();
	if (VerticalScrollBar)
		VerticalScrollBar->setVisible(false);
	if (HorizontalScrollBar)
		HorizontalScrollBar->setVisible(false);
	recalculateHeights();
	recalculateWidths();
}

s64 CGUITable::columnsLeft() const
{
	const s64 left = s64(AbsoluteRect.topLeft.X) + 1;
	return HorizontalScrollBar && HorizontalScrollBar->isVisible() ? left - HorizontalScrollBar->getPos() : left;
}

bool CGUITable::selectColumnHeader(s32 xpos, s32 ypos)
{
	if (s64(ypos) > s64(AbsoluteRect.topLeft.Y) + ItemHeight)
		return false;
	s64 pos = columnsLeft();
	for (u32 i = 0; i < Columns.size(); ++i)
	{
		if (xpos >= pos && xpos < pos + Columns[i].Width)
		{
			setActiveColumn(static_cast<s32>(i), true);
			return true;
		}
		pos += Columns[i].Width;
	}
	return false;
}

bool CGUITable::dragColumnStart(s32 xpos, s32 ypos)
{
	if (!ResizableColumns || s64(ypos) > s64(AbsoluteRect.topLeft.Y) + ItemHeight)
		return false;
	s64 right = columnsLeft() + TotalItemWidth;
	for (s32 i = static_cast<s32>(Columns.size()) - 1; i >= 0; --i)
	{
		if (right - 3 <= xpos && xpos <= right + 2)
		{
			CurrentResizedColumn = i;
			ResizeStart = xpos;
			return true;
		}
		right -= Columns[i].Width;
	}
	return false;
}

bool CGUITable::dragColumnUpdate(s32 xpos)
{
	if (!ResizableColumns || CurrentResizedColumn < 0 || static_cast<u32>(CurrentResizedColumn) >= Columns.size())
	{
		CurrentResizedColumn = -1;
		return false;
	}
	s64 width = s64(Columns[CurrentResizedColumn].Width) + xpos - ResizeStart;
	if (width < 0)
		width = 0;
	setColumnWidth(static_cast<u32>(CurrentResizedColumn), static_cast<u32>(clampCoordinate(width)));
	ResizeStart = xpos;
	return false;
}

void CGUITable::selectNew(s32 ypos, bool onlyHover)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin || s64(ypos) < s64(AbsoluteRect.topLeft.Y) + ItemHeight)
		return;
	const s32 old = Selected;
	if (ItemHeight != 0)
		Selected = clampToS32((s64(ypos) - AbsoluteRect.topLeft.Y - 1 - ItemHeight +
								  (VerticalScrollBar ? VerticalScrollBar->getPos() : 0)) /
			ItemHeight);
	// an empty table keeps no selection
	if (Selected >= static_cast<s32>(Rows.size()))
		Selected = static_cast<s32>(Rows.size()) - 1;
	else if (Selected < 0)
		Selected = Rows.empty() ? -1 : 0;
	if (!onlyHover)
		post(Selected == old ? EGET_TABLE_SELECTED_AGAIN : EGET_TABLE_CHANGED);
}

void CGUITable::selectColumn(s32 xpos, bool onlyHover)
{
	if (!SelectableColumn)
		return;
	s64 pos = columnsLeft();
	for (u32 i = 0; i < Columns.size(); ++i)
	{
		if (xpos >= pos && xpos < pos + Columns[i].Width)
		{
			const s32 old = SelectedColumn;
			SelectedColumn = static_cast<s32>(i);
			if (!onlyHover)
				post(SelectedColumn == old ? EGET_TABLE_SELECTED_AGAIN : EGET_TABLE_CHANGED);
			return;
		}
		pos += Columns[i].Width;
	}
}

void CGUITable::getRowColumn(u32 x, u32 y, s32& row, s32& column)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin || s64(y) < s64(AbsoluteRect.topLeft.Y) + ItemHeight)
		return;
	s64 r = 0;
	if (ItemHeight != 0)
		r = (s64(y) - AbsoluteRect.topLeft.Y - 1 - ItemHeight + (VerticalScrollBar ? VerticalScrollBar->getPos() : 0)) /
			ItemHeight;
	row = r < 0 || r >= s64(Rows.size()) ? -1 : static_cast<s32>(r);

	s64 right = columnsLeft() + TotalItemWidth;
	for (s32 i = static_cast<s32>(Columns.size()) - 1; i >= 0; --i)
	{
		const s64 left = right - Columns[i].Width;
		if (left <= s64(x) && s64(x) < right)
		{
			column = i;
			return;
		}
		right = left;
	}
}

bool CGUITable::offerToScrollBars(const SEvent& event)
{
	if (!Environment || !Environment->hasFocus(this))
		return false;
	IGUIScrollBar* bars[2] = {VerticalScrollBar, HorizontalScrollBar};
	for (IGUIScrollBar* bar : bars)
		if (bar && bar->isVisible() &&
			bar->getAbsolutePosition().isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)) &&
			bar->OnEvent(event))
			return true;
	return false;
}

bool CGUITable::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	GUISelfHold hold(this);

	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST)
		{
			Selecting = false;
			CurrentResizedColumn = -1;
		}
		else if (event.GUIEvent.EventType == EGET_SCROLL_BAR_CHANGED && event.GUIEvent.Caller &&
				 (event.GUIEvent.Caller == VerticalScrollBar || event.GUIEvent.Caller == HorizontalScrollBar))
			return true;
		break;
	case EET_MOUSE_INPUT_EVENT:
	{
		const s32 x = event.MouseInput.X, y = event.MouseInput.Y;
		switch (event.MouseInput.Event)
		{
		case MousePressed:
			if (offerToScrollBars(event))
				return true;
			if (dragColumnStart(x, y))
			{
				Environment->setFocus(this);
				return true;
			}
			if (selectColumnHeader(x, y))
				return true;
			Selecting = true;
			Environment->setFocus(this);
			return true;
		case MouseReleased:
			CurrentResizedColumn = -1;
			Selecting = false;
			if (!AbsoluteRect.isPointInside(core::position2d<s32>(x, y)))
				Environment->removeFocus(this);
			if (offerToScrollBars(event))
				return true;
			selectNew(y, false);
			selectColumn(x, false);
			return true;
		case MouseMoved:
			if (CurrentResizedColumn >= 0)
				dragColumnUpdate(x);
			if ((Selecting || MoveOverSelect) && AbsoluteRect.isPointInside(core::position2d<s32>(x, y)))
			{
				selectNew(y, false);
				return true;
			}
			break;
		case MouseWheel:
			if (VerticalScrollBar)
				VerticalScrollBar->setPos(clampToS32(
					s64(VerticalScrollBar->getPos()) - 10 * s64(saturateToS32(event.MouseInput.Wheel))));
			return true;
		default:
			break;
		}
		break;
	}
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUITable::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
	if (!skin || !font || !driver)
		return;

	const s64 s = skin->getSize(EGDS_SCROLLBAR_SIZE);
	const bool vertical = VerticalScrollBar && VerticalScrollBar->isVisible();
	const bool horizontal = HorizontalScrollBar && HorizontalScrollBar->isVisible();
	core::rect<s32> tableRect(AbsoluteRect.topLeft.X + 1, AbsoluteRect.topLeft.Y + 1,
		vertical ? clampCoordinate(AbsoluteRect.bottomRight.X - s) : AbsoluteRect.bottomRight.X,
		horizontal ? clampCoordinate(AbsoluteRect.bottomRight.Y - s) : AbsoluteRect.bottomRight.Y);
	const s32 headerBottom = clampCoordinate(s64(tableRect.topLeft.Y) + ItemHeight);
	const core::rect<s32> bodyClip(tableRect.topLeft.X, headerBottom + 1, tableRect.bottomRight.X,
		tableRect.bottomRight.Y);

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
		Clip ? &AbsoluteClipRect : nullptr);

	const s64 rowLeft = s64(tableRect.topLeft.X) - (horizontal ? HorizontalScrollBar->getPos() : 0);
	const s64 rowRight = rowLeft + TotalItemWidth;
	s64 rowTop = s64(headerBottom) + 1 - (vertical ? VerticalScrollBar->getPos() : 0);
	for (u32 i = 0; i < Rows.size(); ++i, rowTop += ItemHeight)
	{
		const s64 rowBottom = rowTop + ItemHeight;
		if (AbsoluteRect.topLeft.Y > rowBottom || AbsoluteRect.bottomRight.Y < rowTop)
			continue;
		const core::rect<s32> row(clampCoordinate(rowLeft), clampCoordinate(rowTop), clampCoordinate(rowRight),
			clampCoordinate(rowBottom));
		if (DrawFlags & EGTDF_ROWS)
			driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW),
				core::rect<s32>(row.topLeft.X, row.bottomRight.Y - 1, row.bottomRight.X, row.bottomRight.Y), &bodyClip);
		const bool selected = static_cast<s32>(i) == Selected;
		if (selected && (DrawFlags & EGTDF_ACTIVE_ROW))
			driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT), row, &bodyClip);
		s64 x = rowLeft;
		for (u32 j = 0; j < Columns.size() && j < Rows[i].Items.size(); ++j)
		{
			const s64 w = Columns[j].Width;
			const core::rect<s32> text(clampCoordinate(x + CellWidthPadding), row.topLeft.Y,
				clampCoordinate(x + w - CellWidthPadding), row.bottomRight.Y);
			const video::SColor color = !isEnabled() ? skin->getColor(EGDC_GRAY_TEXT)
				: selected                           ? skin->getColor(EGDC_HIGH_LIGHT_TEXT)
													 : Rows[i].Items[j].Color;
			font->draw(Rows[i].Items[j].BrokenText.c_str(), text, color, false, true, &bodyClip);
			x += w;
		}
	}

	s64 x = rowLeft;
	for (u32 i = 0; i < Columns.size(); ++i)
	{
		const s64 w = Columns[i].Width;
		const s32 left = clampCoordinate(x), right = clampCoordinate(x + w);
		skin->draw3DButtonPaneStandard(this, core::rect<s32>(left, tableRect.topLeft.Y, right, headerBottom),
			&tableRect);
		if (DrawFlags & EGTDF_COLUMNS)
			driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW),
				core::rect<s32>(left, headerBottom + 1, clampCoordinate(x + 1), tableRect.bottomRight.Y), &tableRect);
		if (SelectableColumn && static_cast<s32>(i) == SelectedColumn)
			driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT),
				core::rect<s32>(left, tableRect.topLeft.Y, right, tableRect.bottomRight.Y), &tableRect);
		font->draw(Columns[i].Name.c_str(),
			core::rect<s32>(clampCoordinate(x + CellWidthPadding), tableRect.topLeft.Y, right, headerBottom),
			skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), false, true, &tableRect);
		if (static_cast<s32>(i) == ActiveTab)
			skin->drawIcon(this, CurrentOrdering == EGOM_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN,
				core::position2d<s32>(clampCoordinate(x + w - CellWidthPadding - 5),
					clampCoordinate(s64(tableRect.topLeft.Y) + 7)),
				0, 0, false, &tableRect);
		x += w;
	}
	skin->draw3DButtonPaneStandard(this,
		core::rect<s32>(clampCoordinate(x), tableRect.topLeft.Y, tableRect.bottomRight.X, headerBottom), &tableRect);
	IGUIElement::draw();
}

void CGUITable::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITable::serializeAttributes(out, options);
	out->addInt("ColumnCount", static_cast<s32>(Columns.size()));
	for (u32 i = 0; i < Columns.size(); ++i)
	{
		out->addString(attributeName("Column", i, "name").c_str(), Columns[i].Name.c_str());
		out->addColor(attributeName("Column", i, "color").c_str(), Columns[i].TextColor);
		out->addInt(attributeName("Column", i, "width").c_str(), static_cast<s32>(Columns[i].Width));
		out->addEnum(attributeName("Column", i, "OrderingMode").c_str(), Columns[i].OrderingMode,
			GUIColumnOrderingNames);
	}
	out->addInt("RowCount", static_cast<s32>(Rows.size()));
	for (u32 i = 0; i < Rows.size(); ++i)
		for (u32 j = 0; j < Rows[i].Items.size(); ++j)
		{
			out->addString(cellName(i, j, "text").c_str(), Rows[i].Items[j].Text.c_str());
			out->addColor(cellName(i, j, "color").c_str(), Rows[i].Items[j].Color);
		}
	out->addBool("Clip", Clip);
	out->addBool("DrawBack", DrawBack);
	out->addBool("MoveOverSelect", MoveOverSelect);
	out->addBool("ResizableColumns", ResizableColumns);
	out->addInt("CellWidthPadding", CellWidthPadding);
	out->addInt("CellHeightPadding", CellHeightPadding);
	// "ascending" and "descending" stand for the orderings 1 and 2; none writes no literal
	out->addEnum("CurrentOrdering",
		CurrentOrdering == EGOM_ASCENDING	 ? GUIOrderingModeNames[0]
			: CurrentOrdering == EGOM_DESCENDING ? GUIOrderingModeNames[1]
												 : "",
		GUIOrderingModeNames);
	out->addInt("DrawFlags", DrawFlags);
}

void CGUITable::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUITable::deserializeAttributes(in, options);

	const GUIAttributeIndex index(in);
	Columns.clear();
	const u32 columns = fileCount(index.getInt("ColumnCount"), MaxFileColumns, index.held());
	for (u32 i = 0; i < columns; ++i)
	{
		Column column;
		column.Name = index.getStringW(attributeName("Column", i, "name").c_str());
		column.TextColor = index.getColor(attributeName("Column", i, "color").c_str());
		const s32 width = index.getInt(attributeName("Column", i, "width").c_str());
		// a width below 0 is no width
		column.Width = static_cast<u32>(width < 0 ? 0 : clampCoordinate(width));
		const s32 mode =
			index.getEnumeration(attributeName("Column", i, "OrderingMode").c_str(), GUIColumnOrderingNames);
		column.OrderingMode = mode >= 0 && mode < EGCO_COUNT ? static_cast<EGUI_COLUMN_ORDERING>(mode) : EGCO_NONE;
		Columns.push_back(column);
	}

	Rows.clear();
	// a saved row writes two attributes a cell (none without columns), so the cells too
	// are bounded by the attributes held
	const s32 rowCap = static_cast<s32>(MaxFileCells / (columns ? columns : 1));
	const u32 rows = fileCount(index.getInt("RowCount"), rowCap, index.held() / static_cast<s32>(columns ? columns : 1));
	for (u32 i = 0; i < rows; ++i)
	{
		Row row;
		for (u32 j = 0; j < columns; ++j)
		{
			Cell cell;
			cell.Text = index.getStringW(cellName(i, j, "text").c_str());
			breakText(cell.Text, cell.BrokenText, Columns[j].Width);
			cell.Color = index.getColor(cellName(i, j, "color").c_str());
			row.Items.push_back(cell);
		}
		Rows.push_back(row);
	}

	ItemHeight = 0;
	TotalItemHeight = 0;
	TotalItemWidth = 0;
	if (Font)
		Font->drop();
	Font = nullptr;

	Clip = in->getAttributeAsBool("Clip");
	DrawBack = in->getAttributeAsBool("DrawBack");
	MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
	CurrentResizedColumn = -1;
	ResizeStart = 0;
	ResizableColumns = in->getAttributeAsBool("ResizableColumns");
	Selected = -1;
	CellWidthPadding = in->getAttributeAsInt("CellWidthPadding");
	CellHeightPadding = in->getAttributeAsInt("CellHeightPadding");
	ActiveTab = -1;
	Selecting = false;
	// a literal that names no ordering reads as none
	const s32 ordering = in->getAttributeAsEnumeration("CurrentOrdering", GUIOrderingModeNames);
	CurrentOrdering = ordering == 0 ? EGOM_ASCENDING : ordering == 1 ? EGOM_DESCENDING : EGOM_NONE;
	DrawFlags = in->getAttributeAsInt("DrawFlags");
	refreshControls();
}

} // namespace gui
} // namespace ruv
