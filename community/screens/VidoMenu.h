#ifndef VIDO_SCREENS_VIDO_MENU_H_INCLUDED
#define VIDO_SCREENS_VIDO_MENU_H_INCLUDED

// The screens' touch menu: up to 9 items, each a rectangle with a normal and a
// selected picture (frames of the root's sprites) and a caption, reporting its
// id to an observer when a finger is lifted on it.

#include "community/graphics/VidoTouchEvent.h"
#include "online/web/QuillonObserver.h"

class VidoStateHandler;

class VidoMenuItem
{
public:
	VidoMenuItem(vido::QuillonObserver* observer, int id, const char* caption, const vido::_TouchRect& rect);
	~VidoMenuItem();

	void SetPic(int sprite, int frame, int x, int y);
	void SetSelPic(int sprite, int frame, int x, int y);
	//! Ignored for a negative font; a negative spacing keeps the font's own.
	void SetFont(int font, int lineSpacing);
	//! A positive width lays the caption out as a page of that width.
	void SetTitlePos(int x, int y, int anchor, int width);
	void SetTitle(const char* caption);
	void SetEnable(bool on) { m_enabled = on; }
	//! Shows or hides the item, enabling or disabling it with it.
	void SetVisible(bool on)
	{
		m_visible = on;
		m_enabled = on;
	}
	bool IsEnabled() const { return m_enabled; }
	bool IsVisible() const { return m_visible; }
	const vido::_TouchRect& GetRect() const { return m_rect; }
	int GetId() const { return m_id; }
	const char* GetTitle() const { return m_title; }
	vido::QuillonObserver* GetObserver() const { return m_observer; }

	void Paint(VidoStateHandler* handler, bool selected);

private:
	VidoMenuItem(const VidoMenuItem&) = delete;
	VidoMenuItem& operator=(const VidoMenuItem&) = delete;

	struct Picture
	{
		int sprite, frame, x, y;
	};
	vido::QuillonObserver* m_observer;
	int m_id;
	char* m_title;
	vido::_TouchRect m_rect;
	Picture m_pic;
	Picture m_selPic;
	int m_font;
	int m_lineSpacing;
	int m_titleX, m_titleY, m_titleAnchor, m_titleWidth;
	bool m_enabled;
	bool m_visible;
};

class VidoMenu
{
public:
	enum
	{
		SLOTS = 10,
		MAX_ITEMS = 9,
		//! Updates between two clicks, and frames a waiting click is held.
		CLICK_FRAMES = 6
	};

	VidoMenu(int x, int y);
	~VidoMenu();

	//! Nothing is added once 9 items exist; the new item or null.
	VidoMenuItem* AddMenuItem(vido::QuillonObserver* observer, int id, const char* caption, const vido::_TouchRect& rect);
	VidoMenuItem* GetItem(int index) const;
	VidoMenuItem* GetItemById(int id) const;
	int GetItemCount() const { return m_count; }
	bool HandleEvent(vido::_event event);
	bool Update();
	void Repaint(VidoStateHandler* handler);

private:
	VidoMenu(const VidoMenu&) = delete;
	VidoMenu& operator=(const VidoMenu&) = delete;
	int ItemAt(int x, int y) const;
	//! Reports the item's click; the menu may be gone when the observer returns.
	void Click(int index);

	int m_x, m_y;
	VidoMenuItem* m_items[SLOTS];
	int m_count;
	int m_selected;
	int m_pending;
	int m_frames;
	int m_sinceClick;
	bool m_fingerDown;
};

#endif
