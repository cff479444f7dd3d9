#include "community/screens/VidoInputBox.h"

#include "community/CVido.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/screens/VidoStateHandler.h"
#include "community/screens/VidoText.h"
#include "online/web/QuillonObserver.h"

#include <cstring>

const char* const VidoInputBox::MAIL_DOMAIN = "@kelvara.net";

namespace
{
char* layoutBuffer(const char* text)
{
	char* b = new char[VidoInputBox::LAYOUT_SIZE]();
	std::strncpy(b, text, VidoInputBox::LAYOUT_SIZE - 1);
	return b;
}

vido::_TouchRect rect(short x, short y, short w, short h)
{
	vido::_TouchRect r;
	r.Set(x, y, w, h);
	return r;
}
} // namespace

VidoInputBox::VidoInputBox(int, int y, vido::QuillonObserver* observer)
	: m_layout(nullptr), m_rects(nullptr), m_deleteRect(rect(422, 242, 68, 36)), m_spaceRect(rect(105, 282, 270, 36)),
	  m_shiftRect(rect(3, 242, 68, 36)), m_modeRect(rect(3, 282, 92, 36)), m_okRect(rect(386, 282, 92, 36)),
	  m_pressedKind(PRESSED_NONE), m_pressedKey(-1), m_text(nullptr), m_length(0), m_letters(true), m_lower(true),
	  m_observer(observer)
{
	const int language = g_pVidoInstance ? g_pVidoInstance->GetLanguage() : 0;
	if (language == 3)
	{
		m_lower_layout = layoutBuffer("azertyuiop|0qsdfghjklm|4wxcvbn");
		m_upper_layout = layoutBuffer("AZERTYUIOP|0QSDFGHJKLM|4WXCVBN");
	}
	else if (language == 2)
	{
		m_lower_layout = layoutBuffer("qwertzuiop|1asdfghjkl|3yxcvbnm");
		m_upper_layout = layoutBuffer("QWERTZUIOP|1ASDFGHJKL|3YXCVBNM");
	}
	else
	{
		m_lower_layout = layoutBuffer("qwertyuiop|1asdfghjkl|3zxcvbnm");
		m_upper_layout = layoutBuffer("QWERTYUIOP|1ASDFGHJKL|3ZXCVBNM");
	}
	m_symbol_layout = layoutBuffer("1234567890|0!@$%^&*()_|3.,?:;+-");
	m_letterRects = KeyRects(m_lower_layout, y);
	m_symbolRects = KeyRects(m_symbol_layout, y);
	m_layout = m_lower_layout;
	m_rects = m_letterRects;
}

VidoInputBox::~VidoInputBox()
{
	delete[] m_letterRects;
	delete[] m_symbolRects;
	delete[] m_lower_layout;
	delete[] m_upper_layout;
	delete[] m_symbol_layout;
	delete[] m_text;
}

int VidoInputBox::KeyCount(const char* layout)
{
	int n = 0;
	for (const char* c = layout; *c; ++c)
	{
		if (*c == '|' && c[1] >= '0' && c[1] <= '9')
			++c;
		else
			++n;
	}
	return n;
}

char VidoInputBox::KeyChar(const char* layout, int key)
{
	int n = 0;
	for (const char* c = layout; *c; ++c)
	{
		if (*c == '|' && c[1] >= '0' && c[1] <= '9')
			++c;
		else if (n++ == key)
			return *c;
	}
	return '\0';
}

vido::_TouchRect* VidoInputBox::KeyRects(const char* layout, int y)
{
	vido::_TouchRect* rects = new vido::_TouchRect[static_cast<size_t>(KeyCount(layout)) + 1];
	int n = 0, x = 3;
	for (const char* c = layout; *c; ++c)
	{
		if (*c == '|' && c[1] >= '0' && c[1] <= '9')
		{
			x = 3 + 24 * (c[1] - '0');
			y += ROW_PITCH;
			++c;
			continue;
		}
		rects[n++].Set(static_cast<short>(x), static_cast<short>(y), KEY_WIDTH, KEY_HEIGHT);
		x += KEY_PITCH;
	}
	return rects;
}

int VidoInputBox::GetKeyCount() const { return KeyCount(m_layout); }

vido::_TouchRect VidoInputBox::GetKeyRect(int key) const
{
	return key >= 0 && key < GetKeyCount() ? m_rects[key] : vido::_TouchRect();
}

char* VidoInputBox::getInputBoxString()
{
	static char empty[1] = {'\0'};
	return m_text ? m_text : empty;
}

void VidoInputBox::setInputBoxString(const char* text)
{
	delete[] m_text;
	m_text = nullptr;
	m_length = 0;
	if (!text || !*text)
		return;
	m_length = static_cast<int>(std::strlen(text));
	m_text = new char[static_cast<size_t>(m_length) + 1];
	std::memcpy(m_text, text, static_cast<size_t>(m_length) + 1);
}

void VidoInputBox::deleteTextInTextBox()
{
	delete[] m_text;
	m_text = new char[1]();
	m_length = 0;
}

void VidoInputBox::Append(const char* text)
{
	const int add = static_cast<int>(std::strlen(text));
	char* grown = new char[static_cast<size_t>(m_length + add) + 1];
	if (m_length)
		std::memcpy(grown, m_text, static_cast<size_t>(m_length));
	std::memcpy(grown + m_length, text, static_cast<size_t>(add) + 1);
	delete[] m_text;
	m_text = grown;
	m_length += add;
}

void VidoInputBox::RemoveLast()
{
	if (m_length == 0)
		return;
	// a whole character goes: a byte alone would leave half of "é" behind
	const int kept = static_cast<int>(vido::Utf8DropLast(m_text, static_cast<size_t>(m_length)));
	char* shrunk = new char[static_cast<size_t>(kept) + 1];
	std::memcpy(shrunk, m_text, static_cast<size_t>(kept));
	shrunk[kept] = '\0';
	delete[] m_text;
	m_text = shrunk;
	m_length = kept;
}

int VidoInputBox::updateInputBox(vido::_event event)
{
	m_pressedKind = PRESSED_NONE;
	m_pressedKey = -1;
	const vido::_TouchPoint p{event.x, event.y};
	const bool down = event.kind == vido::_event::PRESS || event.kind == vido::_event::HOLD;
	const bool up = event.kind == vido::_event::RELEASE;
	const int keys = GetKeyCount();
	for (int i = 0; i < keys; ++i)
	{
		if (!m_rects[i].Contain(p))
			continue;
		if (down)
		{
			m_pressedKind = PRESSED_CHAR;
			m_pressedKey = i;
			return 1;
		}
		if (!up)
			return 0;
		const char c = KeyChar(m_layout, i);
		if (c == '^')
			Append(MAIL_DOMAIN);
		else
		{
			const char one[2] = {c, '\0'};
			Append(one);
		}
		return 2;
	}
	struct Special
	{
		const vido::_TouchRect* rect;
		int kind;
	};
	const Special specials[] = {{&m_deleteRect, PRESSED_DELETE}, {&m_spaceRect, PRESSED_SPACE}, {&m_okRect, PRESSED_OK},
		{&m_shiftRect, PRESSED_SHIFT}, {&m_modeRect, PRESSED_MODE}};
	for (const Special& s : specials)
	{
		if (s.kind == PRESSED_SHIFT && !m_letters)
			continue;
		if (!s.rect->Contain(p))
			continue;
		if (down)
		{
			m_pressedKind = s.kind;
			return 1;
		}
		if (!up)
			return 0;
		switch (s.kind)
		{
		case PRESSED_DELETE:
			RemoveLast();
			return 3;
		case PRESSED_SPACE:
			Append(" ");
			return 2;
		case PRESSED_OK:
			if (!m_observer)
				return 0;
			m_observer->OnMenuItemClicked(1);
			return 1;
		case PRESSED_SHIFT:
			m_lower = !m_lower;
			m_layout = m_lower ? m_lower_layout : m_upper_layout;
			return 1;
		default:
			m_letters = !m_letters;
			if (m_letters)
			{
				m_layout = m_lower ? m_lower_layout : m_upper_layout;
				m_rects = m_letterRects;
			}
			else
			{
				m_layout = m_symbol_layout;
				m_rects = m_symbolRects;
			}
			return 1;
		}
	}
	return 0;
}

void VidoInputBox::showTextBox(VidoStateHandler* handler)
{
	if (!handler)
		return;
	vido::CVidoGraphics* g = handler->GetGraphics();
	CVidoASprite* sprite = handler->GetASprite(0);
	CVidoFont* keyFont = handler->GetFont(0);
	CVidoFont* modeFont = handler->GetFont(1);
	auto frame = [&](int f, const vido::_TouchRect& r) {
		if (sprite)
			sprite->PaintFrame(g, f, r.x, r.y, 0);
	};
	const int keys = GetKeyCount();
	for (int i = 0; i < keys; ++i)
	{
		const vido::_TouchRect& r = m_rects[i];
		frame(m_pressedKind == PRESSED_CHAR && m_pressedKey == i ? 301 : 300, r);
		const char one[2] = {KeyChar(m_layout, i), '\0'};
		// the letter in the middle of its key's picture, where the finger goes for it
		if (keyFont)
			keyFont->DrawString(g, one, r.x + r.width / 2, r.y + r.height / 2,
				CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER);
	}
	// the other keys say what they do, in signs of every language: delete,
	// the case the shift gives, the other layout, OK
	auto label = [&](const char* sign, const vido::_TouchRect& r) {
		if (modeFont)
			modeFont->DrawString(g, sign, r.x + r.width / 2, r.y + r.height / 2,
				CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER);
	};
	frame(m_pressedKind == PRESSED_SPACE ? 305 : 304, m_spaceRect);
	frame(m_pressedKind == PRESSED_DELETE ? 302 : 303, m_deleteRect);
	label("<", m_deleteRect);
	const bool shift = m_pressedKind == PRESSED_SHIFT;
	if (!m_letters)
		frame(307, m_shiftRect);
	else if (m_lower)
		frame(shift ? 307 : 309, m_shiftRect);
	else
		frame(shift ? 306 : 308, m_shiftRect);
	if (m_letters)
		label(m_lower ? "ABC" : "abc", m_shiftRect);
	frame(m_pressedKind == PRESSED_MODE ? 312 : 313, m_modeRect);
	label(m_letters ? ".?123" : "ABC", m_modeRect);
	frame(m_pressedKind == PRESSED_OK ? 314 : 315, m_okRect);
	label("OK", m_okRect);
}
