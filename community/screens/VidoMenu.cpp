#include "community/screens/VidoMenu.h"

#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonPort.h"

VidoMenuItem::VidoMenuItem(vido::QuillonObserver* observer, int id, const vido::_TouchRect& rect, const char* title)
	: m_rect(rect), m_observer(observer), m_title(nullptr), m_titleX(rect.width / 2), m_titleY(rect.height / 2),
	  m_titleAnchor(3), m_titleWidth(rect.width + 2), m_selected(false), m_enabled(true), m_visible(true), m_id(id),
	  m_font(2), m_lineSpacing(-1), m_pic(nullptr), m_selPic(nullptr)
{
	SetTitle(title);
}

VidoMenuItem::~VidoMenuItem()
{
	delete[] m_title;
	delete m_pic;
	delete m_selPic;
}

void VidoMenuItem::OnClicked()
{
	if (m_observer)
		m_observer->OnMenuItemClicked(m_id);
}

void VidoMenuItem::SetRect(const vido::_TouchRect& rect)
{
	m_rect.x = rect.x;
	m_rect.y = rect.y;
	m_rect.width = rect.width;
	m_rect.height = rect.height;
}

void VidoMenuItem::SetTitle(const char* title)
{
	if (!title)
		return;
	char* copy = vido::QL_API_STRNEW(title);
	delete[] m_title;
	m_title = copy;
}

void VidoMenuItem::SetTitlePos(int dx, int dy, int anchor, int width)
{
	m_titleX = dx;
	m_titleY = dy;
	m_titleAnchor = anchor;
	if (width > 0)
		m_titleWidth = width;
}

void VidoMenuItem::SetFont(int font, int lineSpacing)
{
	if (font < 0)
		return;
	m_font = font;
	m_lineSpacing = lineSpacing;
}

void VidoMenuItem::SetPic(int sprite, int frame, int x, int y)
{
	if (!m_pic)
		m_pic = new ButtonPic();
	*m_pic = ButtonPic{sprite, frame, x, y};
}

void VidoMenuItem::SetSelPic(int sprite, int frame, int x, int y)
{
	if (!m_selPic)
		m_selPic = new ButtonPic();
	*m_selPic = ButtonPic{sprite, frame, x, y};
}

void VidoMenuItem::Repaint(VidoStateHandler* handler)
{
	if (!handler || !m_visible)
		return;
	CVidoFont* font = handler->GetFont(m_font);
	vido::CVidoGraphics* g = handler->GetGraphics();
	const ButtonPic* pic = nullptr;
	if (m_selected && m_selPic && m_selPic->CanShow())
		pic = m_selPic;
	else if (m_pic && m_pic->CanShow())
		pic = m_pic;
	if (pic)
		if (CVidoASprite* sprite = handler->GetASprite(pic->sprite))
			sprite->PaintFrame(g, pic->frame, pic->x, pic->y, 0);
	if (!m_title || !font)
		return;
	const int spacing = font->GetLineSpacing();
	if (m_lineSpacing >= 0)
		font->SetLineSpacing(m_lineSpacing);
	font->InitPage(m_title, m_titleWidth);
	font->DrawPage(g, m_title, m_rect.x + m_titleX, m_rect.y + m_titleY, m_titleAnchor, 0);
	if (m_lineSpacing >= 0)
		font->SetLineSpacing(spacing);
}

VidoMenu::VidoMenu(int x, int y) : m_frames(-1), m_x(x), m_y(y), m_count(0), m_selected(-1), m_pressed(false)
{
	for (VidoMenuItem*& item : m_items)
		item = nullptr;
}

VidoMenu::~VidoMenu() { RemoveAll(); }

VidoMenuItem* VidoMenu::AddMenuItem(vido::QuillonObserver* observer, int id, const char* title,
	const vido::_TouchRect& rect)
{
	if (m_count + 1 > MAX_ITEMS)
		return nullptr;
	vido::_TouchRect placed = rect;
	placed.x = static_cast<short>(placed.x + m_x);
	placed.y = static_cast<short>(placed.y + m_y);
	m_items[m_count] = new VidoMenuItem(observer, id, placed, title);
	return m_items[m_count++];
}

VidoMenuItem* VidoMenu::GetItem(int index) const { return index >= 0 && index < SLOTS ? m_items[index] : nullptr; }

VidoMenuItem* VidoMenu::GetItemById(int id) const
{
	for (VidoMenuItem* item : m_items)
		if (item && item->GetId() == id)
			return item;
	return nullptr;
}

void VidoMenu::SetAllVisible(bool on)
{
	for (VidoMenuItem* item : m_items)
		if (item)
			item->SetVisible(on);
}

void VidoMenu::RemoveAll()
{
	for (VidoMenuItem*& item : m_items)
	{
		delete item;
		item = nullptr;
	}
	m_count = 0;
	m_selected = -1;
}

void VidoMenu::Click()
{
	VidoMenuItem* item = m_items[m_selected];
	item->SetSelected(false);
	m_selected = -1;
	m_frames = -1;
	// nothing of the menu is touched after this: the observer may delete it
	item->OnClicked();
}

bool VidoMenu::HandleEvent(vido::_event event) { return Handle(event, -1); }

bool VidoMenu::HandleEventFor(vido::_event event, int id) { return Handle(event, id); }

bool VidoMenu::Handle(vido::_event event, int only)
{
	const vido::_TouchPoint p{event.x, event.y};
	if (only >= 0 && m_selected >= 0 && m_items[m_selected] && m_items[m_selected]->GetId() != only)
	{
		// chosen before the page began to wait: it must not click now
		m_items[m_selected]->SetSelected(false);
		m_selected = -1;
	}
	if (event.kind == vido::_event::PRESS || event.kind == vido::_event::HOLD)
	{
		m_selected = -1;
		for (int i = 0; i < SLOTS; ++i)
		{
			VidoMenuItem* item = m_items[i];
			if (!item)
				continue;
			item->SetSelected(false);
			if (item->GetRect().Contain(p) && item->IsEnable() && (only < 0 || item->GetId() == only))
			{
				m_pressed = true;
				m_selected = i;
				item->SetSelected(true);
			}
		}
		return m_selected >= 0;
	}
	if (event.kind == vido::_event::RELEASE)
	{
		m_pressed = false;
		if (m_selected < 0 || !m_items[m_selected] || !m_items[m_selected]->GetRect().Contain(p))
			return false;
		if (m_frames <= CLICK_FRAMES)
			return true;
		Click();
		return true;
	}
	return false;
}

bool VidoMenu::Update()
{
	if (m_selected < 0 || !m_items[m_selected])
		return false;
	++m_frames;
	if (m_pressed || m_frames <= CLICK_FRAMES)
		return false;
	Click();
	return true;
}

void VidoMenu::Repaint(VidoStateHandler* handler)
{
	for (int i = 0; i < m_count; ++i)
		if (m_items[i])
			m_items[i]->Repaint(handler);
}
