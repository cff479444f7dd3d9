#ifndef VIDO_SCREENS_CVIDO_MESSAGE_BOX_H_INCLUDED
#define VIDO_SCREENS_CVIDO_MESSAGE_BOX_H_INCLUDED

// The screens' shared modal box: the page dimmed, a box with a title and a
// wrapped text, and the accept/decline menu that confirmations put under it.

#include "community/graphics/VidoTouchEvent.h"

class VidoMenu;
class VidoStateHandler;

namespace vido
{
class QuillonObserver;
}

class CVidoMessageBox
{
public:
	enum
	{
		ID_ACCEPT = 1792,
		ID_DECLINE = 1793
	};

	CVidoMessageBox(const char* title, const char* text);
	virtual ~CVidoMessageBox();

	void SetTitle(const char* title);
	//! Also selects the plain layout 0.
	void SetText(const char* text);
	//! 1: the box with room for the confirm buttons; 0: the plain box.
	void SetButtonType(int type) { m_type = type; }
	int GetButtonType() const { return m_type; }
	const char* GetTitle() const { return m_title; }
	const char* GetText() const { return m_text; }
	vido::_TouchRect GetBox() const;
	virtual void Repaint(VidoStateHandler* handler);

	//! A new menu (owned by the caller) with the decline and accept items.
	static VidoMenu* GenerateConfirmMenu(vido::QuillonObserver* observer);

private:
	CVidoMessageBox(const CVidoMessageBox&) = delete;
	CVidoMessageBox& operator=(const CVidoMessageBox&) = delete;
	char* m_title;
	char* m_text;
	int m_type;
};

#endif
