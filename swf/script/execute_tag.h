#ifndef VQSWF_SCRIPT_EXECUTE_TAG_H_INCLUDED
#define VQSWF_SCRIPT_EXECUTE_TAG_H_INCLUDED

#include "swf/base/SwfMemory.h"

#include <cstddef>

namespace vqswf
{

class character;

//! One step of a timeline frame, run on the display object whose timeline
//! plays. Tags live in their definition's frame lists and are deleted there.
class execute_tag
{
public:
	execute_tag() {}
	execute_tag(const execute_tag&) = delete;
	execute_tag& operator=(const execute_tag&) = delete;
	virtual ~execute_tag() {}

	virtual void execute(character* target) {}
	//! Rebuilds the frame's state without side effects.
	virtual void execute_state(character* target) {}
	//! Undoes the tag when the timeline steps back over frame.
	virtual void execute_state_reverse(character* target, int frame) { execute_state(target); }
	virtual bool is_remove_tag() const { return false; }
	virtual bool is_action_tag() const { return false; }
	virtual unsigned get_depth_id_of_replace_or_add_tag() const { return static_cast<unsigned>(-1); }
	virtual int get_depth() const { return -1; }
	virtual int get_action_offset() const { return -1; }
	virtual bool is_place_tag() const { return false; }

	// Tags come from the player's hooks, some as one block sized for their parts.
	static void* operator new(std::size_t size, swf::MemHint hint) { return SwfAlloc(static_cast<unsigned>(size), hint); }
	static void* operator new(std::size_t, void* where) { return where; }
	static void operator delete(void* p) { SwfFree(p); }
	static void operator delete(void* p, swf::MemHint) { SwfFree(p); }
	static void operator delete(void*, void*) {}
};

} // namespace vqswf

#endif
