#ifndef RUV_GUI_IGUITABLE_H_INCLUDED
#define RUV_GUI_IGUITABLE_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace gui
{

//! What a click on a column's header does to the ordering.
enum EGUI_COLUMN_ORDERING
{
	EGCO_NONE = 0,
	EGCO_CUSTOM,
	EGCO_ASCENDING,
	EGCO_DESCENDING,
	EGCO_FLIP_ASCENDING_DESCENDING,
	EGCO_COUNT
};

extern const c8* const GUIColumnOrderingNames[EGCO_COUNT + 1];

//! The current ordering of the rows.
enum EGUI_ORDERING_MODE
{
	EGOM_NONE = 0,
	EGOM_ASCENDING,
	EGOM_DESCENDING,
	EGOM_COUNT
};

//! Two literals, "ascending" and "descending", for three modes.
extern const c8* const GUIOrderingModeNames[EGOM_COUNT];

//! The draw flags of a table.
enum EGUI_TABLE_DRAW_FLAGS
{
	EGTDF_ROWS = 1,
	EGTDF_COLUMNS = 2,
	EGTDF_ACTIVE_ROW = 4
};

//! Rows and columns of cells.
class IGUITable : public IGUIElement
{
public:
	IGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle)
	{
	}

	virtual void addColumn(const wchar_t* caption, s32 columnIndex = -1) = 0;
	virtual void removeColumn(u32 columnIndex) = 0;
	virtual s32 getColumnCount() const = 0;
	virtual bool setActiveColumn(s32 idx, bool doOrder = false) = 0;
	virtual s32 getActiveColumn() const = 0;
	virtual EGUI_ORDERING_MODE getActiveColumnOrdering() const = 0;
	virtual void setColumnWidth(u32 columnIndex, u32 width) = 0;
	virtual void setResizableColumns(bool resizable) = 0;
	virtual bool hasResizableColumns() const = 0;
	virtual void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) = 0;
	virtual s32 getSelected() const = 0;
	virtual s32 getSelectedColumn() const = 0;
	virtual s32 getRowCount() const = 0;
	virtual u32 addRow(u32 rowIndex) = 0;
	virtual void removeRow(u32 rowIndex) = 0;
	virtual void clearRows() = 0;
	virtual void swapRows(u32 rowIndexA, u32 rowIndexB) = 0;
	//! Column -1 orders by the active column.
	virtual void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) = 0;
	//! Writes the row and column under a screen position.
	virtual void getRowColumn(u32 x, u32 y, s32& row, s32& column) = 0;
	virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) = 0;
	virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) = 0;
	virtual void setCellData(u32 rowIndex, u32 columnIndex, void* data) = 0;
	virtual void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) = 0;
	virtual const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const = 0;
	virtual void* getCellData(u32 rowIndex, u32 columnIndex) const = 0;
	virtual void clear() = 0;
	virtual void setDrawFlags(s32 flags) = 0;
	virtual s32 getDrawFlags() const = 0;
	virtual void setSelectableColumn(bool selectable) = 0;
	virtual bool getSelectableColumn() const = 0;
};

} // namespace gui
} // namespace ruv

#endif
