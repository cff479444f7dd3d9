#include "community/screens/CVidoMessageBox.h"

#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonPort.h"

namespace
{
char* copyOf(const char* text) { return text ? vido::QL_API_STRNEW(text) : nullptr; }
} // namespace

CVidoMessageBox::CVidoMessageBox(const char* title, const char* text)
	: m_title(copyOf(title)), m_text(copyOf(text)), m_type(0)
{
}

CVidoMessageBox::~CVidoMessageBox()
{
	delete[] m_title;
	delete[] m_text;
}

void CVidoMessageBox::SetTitle(const char* title)
{
	char* copy = copyOf(title);
	delete[] m_title;
	m_title = copy;
}

void CVidoMessageBox::SetText(const char* text)
{
	char* copy = copyOf(text);
	delete[] m_text;
	m_text = copy;
	m_type = 0;
}

vido::_TouchRect CVidoMessageBox::GetBox() const
{
	vido::_TouchRect r;
	if (m_type == 1)
		r.Set(99, 75, 280, 165);
	else
		r.Set(99, 85, 280, 150);
	return r;
}

void CVidoMessageBox::Repaint(VidoStateHandler* handler)
{
	vido::CVidoGraphics* g = handler ? handler->GetGraphics() : nullptr;
	if (!g)
		return;
	g->SetARGBColor(0x88000000u);
	g->FillRect(0, 0, 480, 320);
	const vido::_TouchRect box = GetBox();
	g->SetARGBColor(0xEE202838u);
	g->FillRect(box.x, box.y, box.width, box.height);
	g->SetARGBColor(0xFFF08008u);
	g->DrawRect(box.x, box.y, box.width - 1, box.height - 1);
	if (CVidoFont* font = handler->GetFont(3))
		if (m_title)
			font->DrawString(g, m_title, box.x + box.width / 2, box.y + 8, CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_TOP,
				box.width - 16);
	if (CVidoFont* font = handler->GetFont(1))
		if (m_text)
		{
			font->InitPage(m_text, box.width - 24);
			font->DrawPage(g, m_text, box.x + box.width / 2, box.y + 30, CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_TOP,
				m_type == 1 ? 5 : 7);
		}
}

VidoMenu* CVidoMessageBox::GenerateConfirmMenu(vido::QuillonObserver* observer)
{
	VidoMenu* menu = new VidoMenu(0, 0);
	vido::_TouchRect r;
	r.Set(141, 182, 63, 45);
	if (VidoMenuItem* decline = menu->AddMenuItem(observer, ID_DECLINE, nullptr, r))
	{
		decline->SetPic(0, 135, 0, 0);
		decline->SetSelPic(0, 136, 0, 0);
	}
	r.Set(276, 182, 63, 45);
	if (VidoMenuItem* accept = menu->AddMenuItem(observer, ID_ACCEPT, nullptr, r))
	{
		accept->SetPic(0, 133, 0, 0);
		accept->SetSelPic(0, 134, 0, 0);
	}
	return menu;
}
