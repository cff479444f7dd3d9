#ifndef RUV_WIDGETS_CGUITABLE_H_INCLUDED
#define RUV_WIDGETS_CGUITABLE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/gui/IGUITable.h"

namespace ruv
{
namespace gui
{

class IGUIFont;
class IGUIScrollBar;

//! A grid of text cells under column headers: rows are picked with the pointer,
//! header clicks sort, header borders resize, two scroll bars scroll it.
class CGUITable : public IGUITable
{
public:
	CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool clip = true, bool drawBackground = false, bool moveOverSelect = true);
	~CGUITable() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	void addColumn(const wchar_t* caption, s32 columnIndex = -1) override;
	void removeColumn(u32 columnIndex) override;
	s32 getColumnCount() const override;
	bool setActiveColumn(s32 idx, bool doOrder = false) override;
	s32 getActiveColumn() const override;
	EGUI_ORDERING_MODE getActiveColumnOrdering() const override;
	void setColumnWidth(u32 columnIndex, u32 width) override;
	void setResizableColumns(bool resizable) override;
	bool hasResizableColumns() const override;
	void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) override;
	s32 getSelected() const override;
	s32 getSelectedColumn() const override;
	s32 getRowCount() const override;
	u32 addRow(u32 rowIndex) override;
	void removeRow(u32 rowIndex) override;
	void clearRows() override;
	void swapRows(u32 rowIndexA, u32 rowIndexB) override;
	void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) override;
	void getRowColumn(u32 x, u32 y, s32& row, s32& column) override;
	void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) override;
	void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) override;
	void setCellData(u32 rowIndex, u32 columnIndex, void* data) override;
	void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) override;
	const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const override;
	void* getCellData(u32 rowIndex, u32 columnIndex) const override;
	void clear() override;
	void setDrawFlags(s32 flags) override;
	s32 getDrawFlags() const override;
	void setSelectableColumn(bool selectable) override;
	bool getSelectableColumn() const override;
	virtual void refreshControls();
	virtual void checkScrollbars();

	//! The text drawn in a cell, cut to its column.
	const wchar_t* getCellBrokenText(u32 rowIndex, u32 columnIndex) const;
	s32 getColumnWidth(u32 columnIndex) const;
	s32 getRowHeight() const { return ItemHeight; }
	IGUIScrollBar* getVerticalScrollBar() const { return VerticalScrollBar; }
	IGUIScrollBar* getHorizontalScrollBar() const { return HorizontalScrollBar; }

private:
	struct Cell
	{
		core::stringw Text;
		core::stringw BrokenText;
		video::SColor Color;
		void* Data = nullptr;
	};
	struct Row
	{
		core::array<Cell> Items;
	};
	struct Column
	{
		core::stringw Name;
		video::SColor TextColor;
		u32 Width = 0;
		EGUI_COLUMN_ORDERING OrderingMode = EGCO_NONE;
	};

	void refreshFont();
	void recalculateWidths();
	void recalculateHeights();
	void breakText(const core::stringw& text, core::stringw& brokenText, u32 cellWidth);
	bool selectColumnHeader(s32 xpos, s32 ypos);
	bool dragColumnStart(s32 xpos, s32 ypos);
	bool dragColumnUpdate(s32 xpos);
	void selectNew(s32 ypos, bool onlyHover = false);
	void selectColumn(s32 xpos, bool onlyHover = false);
	//! The left edge of column 0 on the screen.
	s64 columnsLeft() const;
	bool offerToScrollBars(const SEvent& event);
	Cell newCell() const;
	void post(s32 kind);

	core::array<Column> Columns;
	core::array<Row> Rows;
	IGUIFont* Font;
	IGUIScrollBar* VerticalScrollBar;
	IGUIScrollBar* HorizontalScrollBar;
	bool Clip;
	bool DrawBack;
	bool MoveOverSelect;
	bool Selecting;
	s32 CurrentResizedColumn;
	s32 ResizeStart;
	bool ResizableColumns;
	bool SelectableColumn;
	s32 ItemHeight;
	s32 TotalItemHeight;
	s32 TotalItemWidth;
	s32 Selected;
	s32 SelectedColumn;
	s32 CellHeightPadding;
	s32 CellWidthPadding;
	s32 ActiveTab;
	EGUI_ORDERING_MODE CurrentOrdering;
	s32 DrawFlags;
};

} // namespace gui
} // namespace ruv

#endif
