#include "game/menu/MenuFX.h"

#include "swf/base/vqswf_log.h"
#include "swf/playback/character.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"

#include <cstring>

MenuFX::State::State(const char* name) : m_owner(nullptr), m_status(STATUS_NEVER_SHOWN), m_nameCut(false)
{
	const size_t length = name ? std::strlen(name) : 0;
	m_nameCut = length >= static_cast<size_t>(kNameSize);
	const size_t kept = m_nameCut ? kNameSize - 1 : length;
	if (kept)
		std::memcpy(m_name, name, kept);
	m_name[kept] = 0;
}

MenuFX::State::~State() {}

void MenuFX::State::MarkHeldClips()
{
	DudodeZU::MarkHeld(m_clip.get_ptr());
	DudodeZU::MarkHeld(m_savedFocus.get_ptr());
}

MenuFX::MenuFX() { SetEventListener(this); }

MenuFX::~MenuFX() {}

void MenuFX::bind(State* page, const char* clipName)
{
	// a cut name would find some other clip, or none
	vqswf::character* clip = !clipName && page->IsNameCut() ? nullptr : Find(clipName ? clipName : page->m_name);
	if (!clip)
	{
		vqswf::log_msg("menu %s not found\n", clipName ? clipName : page->m_name);
		return;
	}
	page->m_clip = clip;
	clip->set_visible(false);
	page->Create();
}

void MenuFX::RegisterState(State* page, const char* clipName)
{
	if (!page)
		return;
	page->m_owner = this;
	m_states.push_back(page);
	bind(page, clipName);
}

void MenuFX::RegisterStates(State** pages, int count)
{
	if (!pages)
		return;
	for (int i = 0; i < count; ++i)
		if (pages[i])
		{
			pages[i]->m_owner = this;
			m_states.push_back(pages[i]);
		}
	for (int i = 0; i < count; ++i)
		if (pages[i])
			bind(pages[i], nullptr);
	CharacterIterator& buttons = FindCharacters(GetContext(), "btn", 0);
	for (int i = 0; i < buttons.size(); ++i)
		if (buttons[i]->is(2))
			static_cast<vqswf::sprite_instance*>(buttons[i])->set_enabled(true);
}

MenuFX::State* MenuFX::GetState(const char* name) const
{
	if (!name)
		return nullptr;
	for (int i = 0; i < m_states.size(); ++i)
		if (std::strcmp(m_states[i]->m_name, name) == 0)
			return m_states[i];
	return nullptr;
}

MenuFX::State* MenuFX::GetCurrentState() const { return m_stack.size() ? m_stack[m_stack.size() - 1] : nullptr; }

bool MenuFX::IsStateInStack(State* page) const
{
	for (int i = 0; i < m_stack.size(); ++i)
		if (m_stack[i] == page)
			return true;
	return false;
}

MenuFX::State* MenuFX::GetStateHandler(vqswf::character* clip) const
{
	for (int i = m_stack.size() - 1; i >= 0 && clip; --i)
	{
		State* page = m_stack[i];
		int walked = 0;
		for (vqswf::character* c = clip; c && walked < kMaxTreeDepth; c = c->get_parent(), ++walked)
			if (page->m_clip && c == page->m_clip.get_ptr())
				return page;
	}
	return GetCurrentState();
}

void MenuFX::removeFromStack(State* page)
{
	for (int i = m_stack.size() - 1; i >= 0; --i)
		if (m_stack[i] == page)
		{
			for (int k = i; k + 1 < m_stack.size(); ++k)
				m_stack[k] = m_stack[k + 1];
			m_stack.resize(m_stack.size() - 1);
			return;
		}
}

bool MenuFX::SetMenu(const char* name, bool push)
{
	State* page = GetState(name);
	if (!page)
		return false;
	if (State* top = GetCurrentState())
	{
		top->LostFocus();
		if (!push)
		{
			top->Hide();
			if (PlayAnim(top->m_clip.get_ptr(), "hide", 0))
				top->m_status = STATUS_HIDDEN;
		}
		else if (PlayAnim(top->m_clip.get_ptr(), "focus_out", 0))
			top->m_status = STATUS_COVERED;
		else if (PlayAnim(top->m_clip.get_ptr(), "hide", 0))
			top->m_status = STATUS_HIDDEN;
		top->m_savedFocus = GetController(0).focus;
	}
	if (!push && m_stack.size())
		m_stack.resize(m_stack.size() - 1);
	m_stack.push_back(page);
	if (page->m_clip)
		page->m_clip->set_visible(true);
	SetContext(page->m_clip.get_ptr());
	PlayAnim(page->m_clip.get_ptr(), "show", 0);
	if (GetInputBehavior() & INPUT_KEEP_FOCUS)
		SetFocusDefault();
	page->Show();
	page->GotFocus();
	page->m_status = STATUS_SHOWN;
	return true;
}

void MenuFX::PopMenu()
{
	State* top = GetCurrentState();
	if (!top)
		return;
	top->LostFocus();
	top->Hide();
	PlayAnim(top->m_clip.get_ptr(), "hide", 0);
	top->m_status = STATUS_HIDDEN;
	SetContext(GetFlashRoot());
	removeFromStack(top);
	State* next = GetCurrentState();
	if (!next)
		return;
	if (next->m_clip)
		next->m_clip->set_visible(true);
	SetContext(next->m_clip.get_ptr());
	if (!PlayAnim(next->m_clip.get_ptr(), "focus_in", 0))
		PlayAnim(next->m_clip.get_ptr(), "show", 0);
	if ((GetInputBehavior() & INPUT_KEEP_FOCUS) && next->m_savedFocus)
	{
		vqswf::smart_ptr<vqswf::character> saved = next->m_savedFocus;
		ResetFocus(0);
		SetFocus(saved.get_ptr(), 0);
	}
	next->GotFocus();
	next->m_status = STATUS_ON_TOP_AGAIN;
}

void MenuFX::PopAll()
{
	// as many pages as the stack held: a page that pushes another from its
	// Hide must not keep this loop going
	for (int left = m_stack.size(); left > 0 && m_stack.size(); --left)
	{
		State* top = GetCurrentState();
		top->Hide();
		top->m_status = STATUS_HIDDEN;
		removeFromStack(top);
	}
	SetContext(GetFlashRoot());
}

void MenuFX::SetFocusDefault()
{
	CharacterIterator& buttons = FindCharacters(GetContext(), "btn", COLLECT_VISIBLE | COLLECT_ENABLED);
	if (buttons.size())
	{
		vqswf::smart_ptr<vqswf::character> first = buttons[0];
		SetFocus(first.get_ptr(), 0);
	}
	else
		ResetFocus(0);
}

void MenuFX::OnEvent(DudodeZU::Event& event)
{
	if (State* page = GetStateHandler(event.target))
		page->OnEvent(event);
}

bool MenuFX::CanHandleEvent(DudodeZU::Event& event)
{
	State* page = GetStateHandler(event.target);
	return page ? page->CanHandleEvent(event) : true;
}

void MenuFX::OnFSCommand(const char* command, const char* argument)
{
	if (State* top = GetCurrentState())
		top->OnFSCommand(command, argument);
}

void MenuFX::Update(int milliseconds, bool catchUp)
{
	if (!GetRoot())
		return;
	DudodeZU::Update(milliseconds, catchUp);
	if (State* top = GetCurrentState())
		top->Update(milliseconds);
	for (int number = 0; number < kControllerCount; ++number)
		if (GetController(number).clicked)
			return;
	for (int i = 0; i < m_states.size(); ++i)
	{
		State* page = m_states[i];
		vqswf::character* clip = page->m_clip.get_ptr();
		if (page->m_status == STATUS_HIDDEN && clip && clip->get_visible() &&
		    clip->get_play_state() == vqswf::STOPPED)
			clip->set_visible(false);
	}
}

void MenuFX::MarkHeldClips()
{
	DudodeZU::MarkHeldClips();
	for (int i = 0; i < m_states.size(); ++i)
		m_states[i]->MarkHeldClips();
}

void MenuFX::Unload()
{
	DudodeZU::Unload();
	m_states.resize(0);
	m_stack.resize(0);
}
