#ifndef RUV_GUI_GUIWIDGETINTERFACES_H_INCLUDED
#define RUV_GUI_GUIWIDGETINTERFACES_H_INCLUDED

// Every widget interface, for the units that make or hand out all of them.

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUICheckBox.h"
#include "engine/gui/IGUIColorSelectDialog.h"
#include "engine/gui/IGUIComboBox.h"
#include "engine/gui/IGUIContextMenu.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIFileOpenDialog.h"
#include "engine/gui/IGUIImage.h"
#include "engine/gui/IGUIInOutFader.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUIMeshViewer.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISpinBox.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/IGUITab.h"
#include "engine/gui/IGUITabControl.h"
#include "engine/gui/IGUITable.h"
#include "engine/gui/IGUIToolBar.h"
#include "engine/gui/IGUIWindow.h"

#endif
