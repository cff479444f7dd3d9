#ifndef VIDO_SCREENS_VIDO_MENU_H_INCLUDED
#define VIDO_SCREENS_VIDO_MENU_H_INCLUDED

// The screens' touch menu: up to 9 items, each a rectangle with an optional
// normal and selected picture (frames of the root's sprites, drawn at screen
// positions) and an optional caption. A touch selects an item; it is clicked
// once it has been selected for more than 5 frames, at the release or by the
// menu's per-frame update, and reports its id to its observer.

#include "community/graphics/VidoTouchEvent.h"
#include "online/web/QuillonObserver.h"

class VidoStateHandler;

class VidoMenuItem
{
public:
	struct ButtonPic
	{
		int sprite = -1;
		int frame = -1;
		int x = 0;
		int y = 0;
		bool CanShow() const { return sprite >= 0 && frame >= 0; }
	};

	VidoMenuItem(vido::QuillonObserver* observer, int id, const vido::_TouchRect& rect, const char* title);
	~VidoMenuItem();

	void OnClicked();
	const vido::_TouchRect& GetRect() const { return m_rect; }
	int GetId() const { return m_id; }
	bool IsEnable() const { return m_enabled; }
	bool IsEnabled() const { return m_enabled; }
	bool IsVisible() const { return m_visible; }
	bool IsSelected() const { return m_selected; }
	void SetSelected(bool on) { m_selected = on; }
	//! An invisible item stays disabled.
	void SetEnable(bool on)
	{
		if (m_visible)
			m_enabled = on;
	}
	//! Shows or hides the item, enabling or disabling it with it.
	void SetVisible(bool on)
	{
		m_visible = on;
		m_enabled = on;
	}
	void SetRect(const vido::_TouchRect& rect);
	//! Null keeps the current title.
	void SetTitle(const char* title);
	//! The width changes only when positive.
	void SetTitlePos(int dx, int dy, int anchor, int width);
	//! Ignored for a negative font; a negative spacing keeps the font's own.
	void SetFont(int font, int lineSpacing);
	void SetPic(int sprite, int frame, int x, int y);
	void SetSelPic(int sprite, int frame, int x, int y);
	const char* GetTitle() const { return m_title; }
	vido::QuillonObserver* GetObserver() const { return m_observer; }
	const ButtonPic* GetPic() const { return m_pic; }
	const ButtonPic* GetSelPic() const { return m_selPic; }

	void Repaint(VidoStateHandler* handler);

private:
	VidoMenuItem(const VidoMenuItem&) = delete;
	VidoMenuItem& operator=(const VidoMenuItem&) = delete;

	vido::_TouchRect m_rect;
	vido::QuillonObserver* m_observer;
	char* m_title;
	int m_titleX, m_titleY;
	int m_titleAnchor;
	int m_titleWidth;
	bool m_selected, m_enabled, m_visible;
	int m_id;
	int m_font;
	int m_lineSpacing;
	ButtonPic* m_pic;
	ButtonPic* m_selPic;
};

class VidoMenu
{
public:
	enum
	{
		SLOTS = 10,
		MAX_ITEMS = 9,
		//! A selected item is clicked once the counter has passed this.
		CLICK_FRAMES = 5
	};

	VidoMenu(int x, int y);
	~VidoMenu();

	//! Nothing is added once 9 items exist; the new item or null.
	VidoMenuItem* AddMenuItem(vido::QuillonObserver* observer, int id, const char* title, const vido::_TouchRect& rect);
	VidoMenuItem* GetItem(int index) const;
	VidoMenuItem* GetItemById(int id) const;
	int GetItemCount() const { return m_count; }
	bool IsEmpty() const { return m_count == 0; }
	void SetAllVisible(bool on);
	void RemoveAll();
	//! True when the menu took the event.
	bool HandleEvent(vido::_event event);
	//! The event as if the item of that id were the menu's only item, whatever
	//! the touch's phase: a waiting page's way out. Another item that was
	//! selected is let go, so that no later release or update clicks it.
	bool HandleEventFor(vido::_event event, int id);
	//! Once a frame; true when it delivered a click.
	bool Update();
	void Repaint(VidoStateHandler* handler);
	int GetSelectedSlot() const { return m_selected; }

private:
	VidoMenu(const VidoMenu&) = delete;
	VidoMenu& operator=(const VidoMenu&) = delete;
	//! Resets the selection, then reports the click: the observer may delete the menu.
	void Click();
	//! HandleEvent over the items of that id, or over all of them for -1.
	bool Handle(vido::_event event, int only);

	int m_frames;
	int m_x, m_y;
	VidoMenuItem* m_items[SLOTS];
	int m_count;
	int m_selected;
	bool m_pressed;
};

#endif
