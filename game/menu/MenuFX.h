#ifndef KELVARA_MENU_MENUFX_H_INCLUDED
#define KELVARA_MENU_MENUFX_H_INCLUDED

// The menu movie: the SWF wrapper that knows the movie's pages. Each page is a
// State bound to a clip of the movie; the pages on screen form a stack that
// push, switch and pop change, with the clips' "show", "hide", "focus_in" and
// "focus_out" animations. The movie is its own event listener: clip events go
// to the page that owns the clip, script commands to the top page.

#include "game/hud/DudodeZU.h"

class MenuFX : public DudodeZU, public DudodeZU::EventListener
{
public:
	enum Status
	{
		STATUS_NEVER_SHOWN = 0,
		STATUS_SHOWN = 1,
		STATUS_HIDDEN = 2,
		STATUS_ON_TOP_AGAIN = 3,
		STATUS_COVERED = 4
	};

	//! A page of the movie; the base does nothing with the stack's calls.
	class State
	{
	public:
		static constexpr int kNameSize = 64;

		//! The name is cut to 63 characters; a cut name is bound to no clip.
		explicit State(const char* name);
		virtual ~State();
		State(const State&) = delete;
		State& operator=(const State&) = delete;

		virtual void Create() {}
		virtual void Show() {}
		virtual void Hide() {}
		virtual void GotFocus() {}
		virtual void LostFocus() {}
		virtual void Update() {}
		//! Every frame while the page is on top.
		virtual void Update(int milliseconds) { Update(); }
		virtual void OnEvent(DudodeZU::Event& event) {}
		virtual void OnFSCommand(const char* command, const char* argument) {}
		virtual bool CanHandleEvent(DudodeZU::Event& event) { return true; }
		//! Marks the clips the page keeps across frames at a collector pass (DudodeZU::MarkHeld).
		virtual void MarkHeldClips();

		const char* GetName() const { return m_name; }
		bool IsNameCut() const { return m_nameCut; }
		vqswf::character* GetClip() const { return m_clip.get_ptr(); }
		int GetStatus() const { return m_status; }

		MenuFX* m_owner;
		char m_name[kNameSize];
		vqswf::smart_ptr<vqswf::character> m_clip;
		vqswf::smart_ptr<vqswf::character> m_savedFocus;
		int m_status;

	private:
		bool m_nameCut;
	};

	MenuFX();
	~MenuFX() override;

	void Unload() override;
	void Update(int milliseconds, bool catchUp) override;
	void OnEvent(DudodeZU::Event& event) override;
	void OnFSCommand(const char* command, const char* argument) override;
	bool CanHandleEvent(DudodeZU::Event& event) override;
	virtual void SetFocusDefault();
	virtual bool PushMenu(const char* name) { return SetMenu(name, true); }
	virtual bool SwitchMenu(const char* name) { return SetMenu(name, false); }
	virtual void PopMenu();

	//! Binds the page to the clip of that name (null: the page's name).
	void RegisterState(State* page, const char* clipName);
	void RegisterStates(State** pages, int count);
	State* GetState(const char* name) const;
	State* GetCurrentState() const;
	bool IsStateInStack(State* page) const;
	//! The innermost page on the stack whose clip holds the clip; else the top page.
	State* GetStateHandler(vqswf::character* clip) const;
	bool SetMenu(const char* name, bool push);
	void PopAll();
	int GetStackSize() const { return m_stack.size(); }

protected:
	void MarkHeldClips() override;

private:
	void bind(State* page, const char* clipName);
	void removeFromStack(State* page);

	vqswf::array<State*> m_states;
	vqswf::array<State*> m_stack;
};

#endif
