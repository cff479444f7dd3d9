#include "community/screens/VidoInputBox.h"

#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/screens/VidoStateHandler.h"

#include <cstdio>

VidoInputBox::VidoInputBox(int x, int y, vido::QuillonObserver* observer) : m_x(x), m_y(y), m_observer(observer)
{
	m_text[0] = '\0';
}

void VidoInputBox::setInputBoxString(char* text)
{
	std::snprintf(m_text, sizeof(m_text), "%s", text ? text : "");
}

void VidoInputBox::showTextBox(VidoStateHandler* handler)
{
	vido::CVidoGraphics* g = handler ? handler->GetGraphics() : nullptr;
	if (!g)
		return;
	g->SetARGBColor(0xFF303030u);
	g->FillRect(m_x, m_y, 480 - m_x, 320 - m_y);
	if (CVidoFont* font = handler->GetFont(1))
		font->DrawStringEx(g, m_text, m_x + 4, m_y + 4, CVidoFont::ANCHOR_LEFT | CVidoFont::ANCHOR_TOP, 480 - m_x - 8);
}

int VidoInputBox::updateInputBox(vido::_event event)
{
	// the keys themselves come with the text entry screens
	return event.kind != vido::_event::NONE && event.x >= m_x && event.y >= m_y ? 1 : 0;
}
