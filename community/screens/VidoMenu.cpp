#include "community/screens/VidoMenu.h"

#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonPort.h"

VidoMenuItem::VidoMenuItem(vido::QuillonObserver* observer, int id, const char* caption, const vido::_TouchRect& rect)
	: m_observer(observer), m_id(id), m_title(nullptr), m_rect(rect), m_pic{0, -1, 0, 0}, m_selPic{0, -1, 0, 0},
	  m_font(0), m_lineSpacing(-1), m_titleX(0), m_titleY(0), m_titleAnchor(0), m_titleWidth(0), m_enabled(true),
	  m_visible(true)
{
	SetTitle(caption);
}

VidoMenuItem::~VidoMenuItem() { delete[] m_title; }

void VidoMenuItem::SetPic(int sprite, int frame, int x, int y) { m_pic = Picture{sprite, frame, x, y}; }

void VidoMenuItem::SetSelPic(int sprite, int frame, int x, int y) { m_selPic = Picture{sprite, frame, x, y}; }

void VidoMenuItem::SetFont(int font, int lineSpacing)
{
	if (font < 0)
		return;
	m_font = font;
	m_lineSpacing = lineSpacing;
}

void VidoMenuItem::SetTitlePos(int x, int y, int anchor, int width)
{
	m_titleX = x;
	m_titleY = y;
	m_titleAnchor = anchor;
	m_titleWidth = width;
}

void VidoMenuItem::SetTitle(const char* caption)
{
	delete[] m_title;
	m_title = caption ? vido::QL_API_STRNEW(caption) : nullptr;
}

void VidoMenuItem::Paint(VidoStateHandler* handler, bool selected)
{
	vido::CVidoGraphics* g = handler->GetGraphics();
	const Picture& pic = selected ? m_selPic : m_pic;
	if (pic.frame >= 0)
		if (CVidoASprite* sprite = handler->GetASprite(pic.sprite))
			sprite->PaintFrame(g, pic.frame, m_rect.x + pic.x, m_rect.y + pic.y, 0);
	CVidoFont* font = m_title ? handler->GetFont(m_font) : nullptr;
	if (!font)
		return;
	const int spacing = font->GetLineSpacing();
	if (m_lineSpacing >= 0)
		font->SetLineSpacing(m_lineSpacing);
	const int x = m_rect.x + m_titleX, y = m_rect.y + m_titleY;
	if (m_titleWidth > 0)
	{
		font->InitPage(m_title, m_titleWidth);
		font->DrawPage(g, m_title, x, y, m_titleAnchor, -1);
	}
	else
		font->DrawString(g, m_title, x, y, m_titleAnchor);
	font->SetLineSpacing(spacing);
}

VidoMenu::VidoMenu(int x, int y)
	: m_x(x), m_y(y), m_count(0), m_selected(-1), m_pending(-1), m_frames(0), m_sinceClick(CLICK_FRAMES),
	  m_fingerDown(false)
{
	for (VidoMenuItem*& item : m_items)
		item = nullptr;
}

VidoMenu::~VidoMenu()
{
	for (VidoMenuItem* item : m_items)
		delete item;
}

VidoMenuItem* VidoMenu::AddMenuItem(vido::QuillonObserver* observer, int id, const char* caption,
	const vido::_TouchRect& rect)
{
	if (m_count >= MAX_ITEMS)
		return nullptr;
	vido::_TouchRect placed = rect;
	placed.x = static_cast<short>(placed.x + m_x);
	placed.y = static_cast<short>(placed.y + m_y);
	m_items[m_count] = new VidoMenuItem(observer, id, caption, placed);
	return m_items[m_count++];
}

VidoMenuItem* VidoMenu::GetItem(int index) const { return index >= 0 && index < SLOTS ? m_items[index] : nullptr; }

VidoMenuItem* VidoMenu::GetItemById(int id) const
{
	for (int i = 0; i < m_count; ++i)
		if (m_items[i]->GetId() == id)
			return m_items[i];
	return nullptr;
}

int VidoMenu::ItemAt(int x, int y) const
{
	const vido::_TouchPoint p{x, y};
	for (int i = 0; i < m_count; ++i)
		if (m_items[i]->IsEnabled() && m_items[i]->GetRect().Contain(p))
			return i;
	return -1;
}

void VidoMenu::Click(int index)
{
	m_selected = -1;
	m_pending = -1;
	m_frames = 0;
	m_sinceClick = 0;
	VidoMenuItem* item = m_items[index];
	if (item->GetObserver())
		item->GetObserver()->OnMenuItemClicked(item->GetId());
}

bool VidoMenu::HandleEvent(vido::_event event)
{
	if (event.kind == vido::_event::PRESS || event.kind == vido::_event::HOLD)
	{
		m_fingerDown = true;
		const int index = ItemAt(event.x, event.y);
		if (index < 0)
			return false;
		if (index != m_selected)
			m_frames = 0;
		m_selected = index;
		return true;
	}
	if (event.kind == vido::_event::RELEASE)
	{
		m_fingerDown = false;
		if (m_selected < 0 || ItemAt(event.x, event.y) != m_selected)
		{
			m_selected = -1;
			return false;
		}
		if (m_sinceClick >= CLICK_FRAMES)
			Click(m_selected);
		else
			m_pending = m_selected;
		return true;
	}
	return false;
}

bool VidoMenu::Update()
{
	if (m_sinceClick < CLICK_FRAMES)
		++m_sinceClick;
	if (m_selected >= 0)
		++m_frames;
	if (m_pending >= 0 && !m_fingerDown && m_frames >= CLICK_FRAMES)
	{
		Click(m_pending);
		return true;
	}
	return false;
}

void VidoMenu::Repaint(VidoStateHandler* handler)
{
	if (!handler)
		return;
	for (int i = 0; i < m_count; ++i)
		if (m_items[i]->IsVisible())
			m_items[i]->Paint(handler, i == m_selected);
}
