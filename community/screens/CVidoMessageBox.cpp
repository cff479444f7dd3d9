#include "community/screens/CVidoMessageBox.h"

#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoScreenKit.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonPort.h"

namespace
{
unsigned s_lastNotice = 0;
}

CVidoMessageBox::CVidoMessageBox(const char* title, const char* text)
	: m_text(nullptr), m_title(nullptr), m_type(false), m_notice(0)
{
	SetTitle(title);
	SetText(text);
}

CVidoMessageBox::~CVidoMessageBox()
{
	delete[] m_text;
	delete[] m_title;
}

void CVidoMessageBox::SetTitle(const char* title)
{
	if (!title)
		return;
	char* copy = vido::QL_API_STRNEW(title);
	delete[] m_title;
	m_title = copy;
}

void CVidoMessageBox::SetText(const char* text)
{
	// every notice or question is shown through here, a new one each time
	m_notice = ++s_lastNotice;
	if (text)
	{
		char* copy = vido::QL_API_STRNEW(text);
		delete[] m_text;
		m_text = copy;
	}
	SetButtonType(0);
}

void CVidoMessageBox::SetButtonType(int type)
{
	m_type = type != 0;
	if (m_type)
		m_rect.Set(99, 75, 280, 165);
	else
		m_rect.Set(99, 85, 280, 150);
}

void CVidoMessageBox::Repaint(VidoStateHandler* handler)
{
	vido::CVidoGraphics* g = handler ? handler->GetGraphics() : nullptr;
	if (!g)
		return;
	CVidoFont* titleFont = handler->GetFont(1);
	CVidoFont* textFont = handler->GetFont(3);
	CVidoASprite* sprite = handler->GetASprite(0);
	vido::DimPage(g, sprite);
	if (sprite)
		sprite->PaintFrame(g, m_type ? 132 : 20, 0, 0, 0);
	if (m_title && titleFont)
		titleFont->DrawString(g, m_title, m_rect.x + 40, m_rect.y + 14, 20);
	if (m_text && textFont)
	{
		textFont->InitPage(m_text, m_rect.width - 32);
		textFont->DrawPage(g, m_text, 240, m_rect.y + (m_type ? 75 : 90), 3, 0);
	}
}

VidoMenu* CVidoMessageBox::GenerateConfirmMenu(vido::QuillonObserver* observer)
{
	VidoMenu* menu = new VidoMenu(0, 0);
	vido::_TouchRect r;
	r.Set(141, 182, 63, 45);
	// the answers say which is which, in the UI's language
	if (VidoMenuItem* decline = menu->AddMenuItem(observer, ID_DECLINE, nullptr, r))
	{
		decline->SetPic(0, 135, 0, 0);
		decline->SetSelPic(0, 136, 0, 0);
		vido::CentreCaption(decline, TEXT_NO, CAPTION_FONT, r.width);
	}
	r.Set(276, 182, 63, 45);
	if (VidoMenuItem* accept = menu->AddMenuItem(observer, ID_ACCEPT, nullptr, r))
	{
		accept->SetPic(0, 133, 0, 0);
		accept->SetSelPic(0, 134, 0, 0);
		vido::CentreCaption(accept, TEXT_YES, CAPTION_FONT, r.width);
	}
	return menu;
}
