#include "community/screens/VidoStateEdit.h"

#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/screens/VidoInputBox.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoStateHandler.h"
#include "community/screens/VidoText.h"
#include "online/port/QuillonPort.h"

#include <cstring>

VidoStateEdit::VidoStateEdit(VidoStateHandler* handler, char* title, char* text, bool masked, unsigned int maxLength,
	bool)
	: VidoState(handler, true), m_keyboard(nullptr), m_text(nullptr), m_title(nullptr), m_target(text),
	  m_maxLength(maxLength > unsigned(MAX_LENGTH) ? unsigned(MAX_LENGTH) : maxLength), m_masked(masked), m_editMenu(nullptr)
{
	m_keyboard = new VidoInputBox(0, 162, this);
	// a longer text or maximum would overflow the working copy and the shown text's buffer
	m_text = new char[m_maxLength + 1]();
	// cut at the maximum by whole characters
	if (text)
		std::memcpy(m_text, text, vido::Utf8Fit(text, m_maxLength));
	m_keyboard->setInputBoxString(m_text);
	m_title = vido::QL_API_STRNEW(title ? title : "");

	m_editMenu = new VidoMenu(0, 0);
	CVidoASprite* sprite = handler ? handler->GetASprite(0) : nullptr;
	const int backW = sprite ? sprite->GetFrameWidth(8) : 0, backH = sprite ? sprite->GetFrameHeight(8) : 0;
	const int okW = sprite ? sprite->GetFrameWidth(10) : 0, okH = sprite ? sprite->GetFrameHeight(10) : 0;
	vido::_TouchRect r;
	r.Set(12, 90, static_cast<short>(backW), static_cast<short>(backH));
	if (VidoMenuItem* back = m_editMenu->AddMenuItem(this, ID_BACK, nullptr, r))
	{
		back->SetPic(0, 295, 0, 0);
		back->SetSelPic(0, 296, 0, 0);
		back->SetFont(3, 0);
		back->SetTitlePos(backW, 0, 24, 0);
	}
	r.Set(406, 90, static_cast<short>(okW), static_cast<short>(okH));
	if (VidoMenuItem* ok = m_editMenu->AddMenuItem(this, ID_GO, nullptr, r))
	{
		ok->SetPic(0, 297, 0, 0);
		ok->SetSelPic(0, 298, 0, 0);
		ok->SetFont(3, 0);
		ok->SetTitlePos(okW / 2, -3, 33, 0);
	}
}

VidoStateEdit::~VidoStateEdit()
{
	delete m_keyboard;
	delete[] m_text;
	delete[] m_title;
	delete m_editMenu;
}

void VidoStateEdit::OnMenuItemClicked(int id)
{
	if (!m_handler)
		return;
	if (id == ID_GO)
	{
		if (m_target)
			std::memcpy(m_target, m_text, std::strlen(m_text) + 1);
		m_handler->PopVidoState(true);
	}
	else if (id == ID_BACK)
		m_handler->PopVidoState(true);
}

bool VidoStateEdit::HandleEvent(vido::_event event)
{
	switch (m_keyboard->updateInputBox(event))
	{
	case 2:
	{
		const char* typed = m_keyboard->getInputBoxString();
		if (std::strlen(typed) > m_maxLength)
			m_keyboard->setInputBoxString(m_text);
		else
		{
			std::strcpy(m_text, typed);
			m_frameCount = 0;
		}
		return true;
	}
	case 3:
	{
		vido::CopyText(m_text, m_maxLength + 1, m_keyboard->getInputBoxString());
		return true;
	}
	case 1:
		return false;
	default:
		return m_editMenu->HandleEvent(event);
	}
}

void VidoStateEdit::UpdateAnimation()
{
	// the service components are not polled while the keyboard is up
	++m_frameCount;
	m_editMenu->Update();
}

void VidoStateEdit::GetShownText(char* out, int size) const
{
	if (!out || size <= 0)
		return;
	out[0] = '\0';
	// room for the cursor and the terminator
	if (size < 2)
		return;
	const size_t length = std::strlen(m_text), room = static_cast<size_t>(size - 2);
	size_t n = 0;
	if (!m_masked)
	{
		n = vido::Utf8Fit(m_text, room);
		std::memcpy(out, m_text, n);
	}
	else if (length > 0)
	{
		// a star a character; the last one typed shows whole for 21 frames
		const size_t last = vido::Utf8DropLast(m_text, length);
		for (size_t i = 0; i < last && n < room; ++i)
			if ((static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80)
				out[n++] = '*';
		if (m_frameCount > 20)
		{
			if (n < room)
				out[n++] = '*';
		}
		else if (n + (length - last) <= room)
		{
			std::memcpy(out + n, m_text + last, length - last);
			n += length - last;
		}
	}
	if ((m_frameCount / 15) % 2 == 0)
		out[n++] = '-';
	out[n] = '\0';
}

void VidoStateEdit::Paint()
{
	if (!m_handler)
		return;
	m_handler->ClearScreen();
	vido::CVidoGraphics* g = m_handler->GetGraphics();
	if (CVidoASprite* sprite = m_handler->GetASprite(0))
	{
		sprite->PaintFrame(g, 0, 0, 0, 0);
		sprite->PaintFrame(g, 299, 0, 0, 0);
		sprite->PaintFrame(g, 294, 0, 0, 0);
	}
	if (CVidoFont* font = m_handler->GetFont(6))
		font->DrawString(g, m_title, 110, 70, 20);
	char shown[512];
	GetShownText(shown, sizeof(shown));
	const bool cursor = (m_frameCount / 15) % 2 == 0;
	if (CVidoFont* font = m_handler->GetFont(4))
		font->DrawStringEx(g, shown, 115, 113, 20, cursor ? 245 : 240);
	m_keyboard->showTextBox(m_handler);
	m_editMenu->Repaint(m_handler);
}
