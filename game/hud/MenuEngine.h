#ifndef GAME_HUD_MENUENGINE_H_INCLUDED
#define GAME_HUD_MENUENGINE_H_INCLUDED

#include "game/input/TouchScreenBase.h"
#include "game/touch_controls/MenuControl.h"

class DataStream;

//! Runs one set of data-driven touch controls: a stack of control trees, of
//! which the top one is updated, drawn, searched and given the fingers.
class MenuEngine
{
public:
	static constexpr int MaxRoots = 16;
	static constexpr int MaxRequests = 4;
	static constexpr int MaxTouchSlots = 4;
	static constexpr int MaxFilter = 16;
	//! Trees nest at most this deep.
	static constexpr int MaxDepth = 32;

	enum RequestKind
	{
		REQUEST_PUSH = 0,
		REQUEST_POP = 1,
		REQUEST_POP_ALL = 2,
		REQUEST_POP_ALL_PUSH = 3
	};

	struct TouchSlot
	{
		int touchId;
		MenuControl* control;
	};

	MenuEngine();
	virtual ~MenuEngine();
	MenuEngine(const MenuEngine&) = delete;
	MenuEngine& operator=(const MenuEngine&) = delete;

	virtual void EnsureNotRendering() {}
	virtual void Update(int dt);
	virtual void Render(float value, bool flag);
	virtual MenuControl* CreateControl(int type, MenuControl* parent);
	virtual void OnControlLoaded(MenuControl*) {}
	virtual void RefreshControl(MenuControl* c);
	virtual void RefreshAllControls();

	// stack
	//! Refused (logged, the tree destroyed) when the stack is full.
	void Push(MenuControl* root);
	//! A tree that cannot be read pushes nothing.
	void Push(int resId, int value);
	void Pop();
	void PopAll();
	void PopAllUnderRoot();
	void Switch(int resId, int value);
	int Size() const { return rootCount; }
	bool IsEmpty() const { return rootCount == 0; }
	int GetNumFrames() const { return frameCount; }
	MenuControl* GetRoot() const { return rootCount ? roots[rootCount - 1] : nullptr; }
	int GetRootResId() const;
	//! Counts every push and pop: a holder of controls sees its tree may be gone.
	int GetTreeChanges() const { return treeChanges; }

	// deferred requests, carried out by the next Update
	void Request(int kind, int resId, int value);
	void RequestPush(int resId, int value) { Request(REQUEST_PUSH, resId, value); }
	void RequestPop() { Request(REQUEST_POP, -1, 0); }
	bool RequestPop(int resId)
	{
		Request(REQUEST_POP, resId, 0);
		return true;
	}
	void RequestPopAll() { Request(REQUEST_POP_ALL, -1, 0); }
	void RequestPopAllPush(int resId, int value) { Request(REQUEST_POP_ALL_PUSH, resId, value); }
	int GetRequestCount() const { return requestCount; }

	// fingers
	bool MapTouch(int touchId, MenuControl* control);
	bool RemapTouch(MenuControl* from, MenuControl* to);
	bool RemapTouch(int touchId, MenuControl* to);
	void UnmapTouch(MenuControl* control);
	void UnmapTouch(int touchId);
	void UnmapAllTouch();
	MenuControl* GetMappedControl(int touchId) const;
	bool IsTouchMapped(int touchId) const;
	const TouchScreenBase::_TouchPointInfo* GetTouchPointInfo(MenuControl* control);
	bool HasPointOnScreen() const;
	//! Refused (logged) when the filter is full.
	void AddInTouchFilter(MenuControl* control);
	bool IsInTouchFilter(MenuControl* control) const;
	void ClearTouchFilter() { touchFilterCount = 0; }
	MenuControl* CollideCursor(int x, int y, bool steal);
	const TouchSlot& GetTouchSlot(int i) const { return touchSlots[i]; }

	// searching and texts
	MenuControl* FindControlByName(const char* name);
	MenuControl* FindControlByType(int type);
	void ReloadTexts();
	//! The screen context of the top tree.
	MenuControl::Context ScreenContext(float value = 0, bool flag = false) const;

	//! Reads one tree of a control-tree resource; null (logged, nothing kept)
	//! when the resource cannot be read or holds no valid tree.
	MenuControl* CreateAndLoadControl(int resId, int value);
	//! Reads one subtree; null when the data is invalid (the partial subtree freed).
	MenuControl* CreateAndLoadControl(DataStream& in, MenuControl* parent, int resId, int value);

	static const char* TranslateSpecialCode(const char*& p);
	//! A new block (CustomAlloc; the caller frees it) with the special codes
	//! translated, ending in two zero bytes.
	static char* ResolveText(const char* text);

protected:
	//! Frees every slot and resets and clears its control.
	void freeAllSlots();
	void popOne();
	void pushLoaded(MenuControl* root);
	MenuControl* readSubtree(DataStream& in, MenuControl* parent, int resId, int value, int depth);

	int rootCount;
	MenuControl* roots[MaxRoots];
	int requestCount;
	int requestKinds[MaxRequests];
	int requestResIds[MaxRequests];
	int requestValues[MaxRequests];
	int frameCount;
	TouchSlot touchSlots[MaxTouchSlots];
	MenuControl* touchFilter[MaxFilter];
	int touchFilterCount;
	int treeChanges = 0;
};

#endif
