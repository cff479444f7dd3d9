#ifndef VQSWF_SCRIPT_AS_ENVIRONMENT_H_INCLUDED
#define VQSWF_SCRIPT_AS_ENVIRONMENT_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"
#include "swf/script/as_value.h"
#include "swf/script/decoded_actions.h"

namespace vqswf
{

class player;
class root;
class character;
class as_object;

//! One object of a With block and the pc at which the block ends.
struct with_stack_entry
{
	with_stack_entry() {}
	with_stack_entry(as_object* object, int block_end);

	smart_ptr<as_object> m_object;
	int m_block_end = 0;
};

//! The operand stack's storage: grown, shrunk and counted against the script
//! memory bound as array<as_value> is, but the slots above the top stay made
//! and hold nothing to release (no reference, no text on the heap), so that a
//! push of a number or a boolean writes only its type and payload, and a drop
//! of a value that holds nothing to release only lowers the size.
class as_value_stack
{
public:
	as_value_stack() {}
	~as_value_stack() { release_buffer(); }
	as_value_stack(const as_value_stack&) = delete;
	as_value_stack& operator=(const as_value_stack&) = delete;

	int size() const { return m_size; }
	int capacity() const { return m_capacity; }
	as_value& operator[](int index) { return m_buffer[index]; }
	as_value& back() { return m_buffer[m_size - 1]; }
	as_value* data() { return m_buffer; }
	//! Whether the next push goes to a made slot, allocating nothing.
	bool next_slot_made() const { return m_size < m_made; }

	//! A value made as as_value(args...) in the slot above the top (args must
	//! not lie in the stack: growing may move it).
	template <class... Args>
	__attribute__((always_inline)) void push_made(const Args&... args)
	{
		if (m_size < m_made)
		{
			remake_slot(m_buffer[m_size], args...);
			++m_size;
			return;
		}
		push_new(args...);
	}
	//! A copy of value (no property; it may lie in the stack).
	void push_back(const as_value& value)
	{
		if (m_size < m_made)
		{
			m_buffer[m_size].remake(value);
			++m_size;
			return;
		}
		if (m_size == m_capacity && value_in_stack(value))
		{
			// the value lives in the block that growing is about to move
			const as_value copy(value);
			push_new(copy);
			return;
		}
		push_new(value);
	}
	//! The made slot above the top (next_slot_made()), pushed as it is for the
	//! caller to make it (with as_value::remake).
	as_value& push_slot() { return m_buffer[m_size++]; }
	//! Drops the top value of a non-empty stack.
	void drop_last()
	{
		as_value& slot = m_buffer[--m_size];
		if (!slot.holds_nothing_to_release())
			empty_slot(slot);
	}
	//! drop_last() for a value that holds no reference.
	void drop_last_plain()
	{
		as_value& slot = m_buffer[--m_size];
		if (slot.text_on_heap())
			empty_slot(slot);
	}
	//! Drops the top n values (0 < n <= size), the deepest first.
	void drop_back(int n)
	{
		for (int i = m_size - n; i < m_size; ++i)
			if (!m_buffer[i].holds_nothing_to_release())
				empty_slot(m_buffer[i]);
		m_size -= n;
	}
	void pop_back() { drop_last(); }
	//! Pushes n (> 0) undefined values.
	void push_undefined(int n)
	{
		const int size = m_size + n;
		if (size > m_made)
		{
			resize(size);
			return;
		}
		for (int i = m_size; i < size; ++i)
			m_buffer[i].remake();
		m_size = size;
	}
	//! Cuts the stack to n values, or fills it up to n with undefined; grows
	//! its storage as array::resize does.
	void resize(int n);
	//! Capacity becomes exactly n (n >= size).
	void reserve(int n);
	void release_buffer();

private:
	static void remake_slot(as_value& slot) { slot.remake(); }
	static void remake_slot(as_value& slot, const double& number) { slot.remake(number); }
	static void remake_slot(as_value& slot, const bool& value) { slot.remake(value); }
	static void remake_slot(as_value& slot, const as_value& value) { slot.remake(value); }
	//! Out of line: inlined, it crowds the interpreter loop's registers.
	static void remake_slot(as_value& slot, const vq_string& text);
	//! Any other constructor: the slot's value is made again in its place (it
	//! releases nothing, so there is nothing to destroy first).
	template <class... Args>
	static void remake_slot(as_value& slot, const Args&... args)
	{
		new (static_cast<void*>(&slot)) as_value(args...);
	}
	//! A push above the made slots, growing first when full.
	template <class... Args>
	void push_new(const Args&... args)
	{
		if (m_size == m_capacity)
			grow();
		new (static_cast<void*>(m_buffer + m_size)) as_value(args...);
		++m_size;
		++m_made;
	}
	bool value_in_stack(const as_value& value) const
	{
		return &value >= m_buffer && &value < m_buffer + m_size;
	}
	//! Room for one more, as array's push does: capacity 1.5 times the new size.
	void grow();
	//! Releases what a dropped slot holds and leaves it made and empty.
	static void empty_slot(as_value& slot);

	as_value* m_buffer = nullptr;
	int m_size = 0;
	int m_capacity = 0;
	//! Slots [0, m_made) are made; those from m_size up hold nothing to release.
	int m_made = 0;
};

//! Where byte code runs: the operand stack, the registers, the locals of the
//! calls in progress and the current target.
class as_environment
{
public:
	//! A local variable; an empty name is the barrier a function call starts with.
	struct frame_slot
	{
		frame_slot() {}
		frame_slot(const vq_string& name, const as_value& value)
		    : m_name(name), m_value(value)
		{
		}
		vq_string m_name;
		as_value m_value;
	};

	explicit as_environment(player* owner);
	~as_environment();
	as_environment(const as_environment&) = delete;
	as_environment& operator=(const as_environment&) = delete;

	// The operand stack. Reads below the bottom give an undefined value and
	// the stack never shrinks below empty: byte code decides how much it pops.
	//
	// top() and bottom() answer references into the stack's storage, which
	// moves whenever the stack grows: any call that can run a script (a
	// function, a getter or setter, a watch, an object's conversion to text
	// or number, which for an array reads its elements' getters) can grow this
	// very stack. Copy a value out (as_value v = env->top(k)) before such a
	// call, and keep no reference, text pointer or as_value& of it across one.
	void push(const as_value& value)
	{
		// a property is read before the stack grows: its getter may push too
		if (value.is_property())
		{
			const as_value plain = value;
			m_stack.push_back(plain);
			return;
		}
		m_stack.push_back(value);
	}
	//! A value made in its slot from args (as_value's constructor arguments), with
	//! no value copied in. Nothing args refer to may lie in the stack (growing may
	//! move it), and a value copied this way must be no property (its getter would
	//! not be read).
	template <class... Args>
	__attribute__((always_inline)) void push_made(const Args&... args)
	{
		m_stack.push_made(args...);
	}
	//! The top n values, the deepest first, when the stack holds that many; else null.
	//! Handlers read plain operands there in place; the same care as for top() holds.
	as_value* top_values(int n)
	{
		const int size = m_stack.size();
		return size >= n ? m_stack.data() + (size - n) : nullptr;
	}
	as_value pop();
	as_value& top(int n)
	{
		const int index = m_stack.size() - 1 - n;
		return n >= 0 && index >= 0 ? m_stack[index] : outside();
	}
	as_value& bottom(int index)
	{
		return index >= 0 && index < m_stack.size() ? m_stack[index] : outside();
	}
	void drop(int n)
	{
		if (n > 0)
			m_stack.drop_back(n < m_stack.size() ? n : m_stack.size());
	}
	//! The made slot a push that allocates nothing fills (next_push_allocates()
	//! said no), pushed for the caller to make with as_value::remake.
	as_value& push_slot() { return m_stack.push_slot(); }
	//! Drops the top value of a non-empty stack when it holds no reference.
	void drop_top_plain() { m_stack.drop_last_plain(); }
	//! Drops the top value of a stack that holds one (top_values answered it).
	void drop_top() { m_stack.drop_last(); }
	//! Whether the next push allocates nothing.
	bool next_push_allocates() const { return !m_stack.next_slot_made(); }
	int get_stack_size() const { return m_stack.size(); }
	//! Cuts the stack to n values, or fills it up to n with undefined.
	void set_stack_size(int n);
	//! Cuts the stack to n values and gives back the storage beyond them.
	void cut_stack(int n);

	// registers of the newest DefineFunction2 call: r counts from the window's end
	as_value* get_register(int r);
	as_value* local_register_ptr(int r) { return get_register(r); }
	//! Register r of the newest call's window, or null outside it.
	as_value* register_slot(int r)
	{
		return register_in_window(r) ? &m_local_register[m_local_register.size() - 1 - r] : nullptr;
	}
	void set_register(int r, const as_value& value);
	//! Whether register r lies in the window of the newest call.
	bool register_in_window(int r) const { return r >= 0 && r < m_register_window; }

	character* get_target() const;
	//! The target as the object it is held as, for a compare without a call.
	const as_object* target_object() const { return m_target_is_owner ? m_owner.get_ptr() : m_target.get_ptr(); }
	void set_target(character* target);
	//! The sprite that owns the environment: held weakly while it is the
	//! target, so that a sprite does not keep itself alive.
	void set_owner(character* owner);
	void set_target(as_value& target_value, character* entry_target);
	as_object* find_target(const as_value& value) const;

	bool get_member(const vq_stringi& name, as_value* value) const;
	bool set_member(const vq_stringi& name, const as_value& value);

	player* get_player() const { return m_player.get_ptr(); }
	root* get_root() const;

	// locals
	int find_local(const vq_string& name, bool ignore_barrier) const;
	void add_local(const vq_string& name, const as_value& value);
	//! The nameless local a function call starts its locals with: lookups that
	//! heed barriers stop there.
	__attribute__((always_inline)) void add_barrier()
	{
		m_local_frames.push_back_with([](frame_slot* slot) { new (static_cast<void*>(slot)) frame_slot(); });
	}
	void set_local(const vq_string& name, const as_value& value);
	void declare_local(const vq_string& name);
	int get_local_frame_count() const { return m_local_frames.size(); }
	//! Drops the locals from index n upwards.
	void set_local_frame_count(int n)
	{
		if (n >= 0 && n < m_local_frames.size())
			m_local_frames.drop_back(m_local_frames.size() - n);
	}
	as_value& local_value(int index) { return m_local_frames[index].m_value; }

	// variables: a plain name or a path
	as_value get_variable(const vq_string& varname, const array<with_stack_entry>& with_stack) const;
	//! get_variable for a name already in its case-blind form, which spares a copy of it.
	as_value find_variable(const vq_stringi& name, const array<with_stack_entry>& with_stack) const;
	as_value get_variable_raw(const vq_string& varname, const array<with_stack_entry>& with_stack) const
	{
		return get_plain_variable(vq_stringi(varname), with_stack);
	}
	//! A plain name (no path): the With scopes, the locals, the target, the standard names, the globals.
	as_value get_plain_variable(const vq_stringi& name, const array<with_stack_entry>& with_stack) const;
	//! What get_plain_variable finds for the name, from a cache that
	//! fill_member_cache filled for a name equal to it without letter case:
	//! the local that hides the member, else the member; null when the cache
	//! does not stand (then nothing was spent). Runs no script.
	const as_value* cached_plain_variable(const member_cache& cache, const vq_stringi& name,
	                                      const array<with_stack_entry>& with_stack) const
	{
		if (cache.epoch != lookup_epoch() || cache.target != target_object() || with_stack.size() > 0 ||
		    !hash_key_equal<vq_stringi>::same(name, *cache.key) || cache.value->is_property())
			return nullptr;
		if (m_local_frames.size() > 0)
		{
			const int local = find_local(name, true);
			if (local >= 0)
				return &m_local_frames[local].m_value;
		}
		return cache.value;
	}
	//! Keeps the target's own member that get_plain_variable comes to for the
	//! name after the With scopes and the locals, when it is a plain value
	//! reached without a script running (character::plain_own_member);
	//! empties the cache otherwise. Spends nothing.
	void fill_member_cache(member_cache& cache, const vq_stringi& name) const;
	//! A name with a path mark: its target's member, or the plain name when it splits nowhere.
	as_value get_path_variable(const vq_string& varname, const array<with_stack_entry>& with_stack) const;
	void set_variable(const vq_string& varname, const as_value& value, const array<with_stack_entry>& with_stack);
	void set_variable_raw(const vq_string& varname, const as_value& value,
	                      const array<with_stack_entry>& with_stack);
	static bool parse_path(const vq_string& var_path, vq_string* path, vq_string* var);

	//! The collector's walk over what the environment holds (target, locals,
	//! stack, registers): adds each object to found, or, with cut set, drops
	//! every reference to cut instead of adding it.
	void held_objects(as_object* cut, array<as_object*>& found);

	//! Loads a movie into the target (an empty URL unloads it).
	character* load_file(const char* url, const as_value& target_value);

	// the window of the newest DefineFunction2 call; the function call protocol
	// opens and closes it
	int open_register_window(int count)
	{
		const int previous = m_register_window;
		m_local_register.push_undefined(count);
		m_register_window = count;
		return previous;
	}
	void close_register_window(int count, int previous_window)
	{
		const int size = m_local_register.size();
		m_local_register.drop_back(count < size ? count : size);
		m_register_window = previous_window;
	}

	as_value m_global_register[4];

private:
	//! What reads past the stack's bottom get: undefined, every time.
	as_value& outside();
	as_value_stack m_stack;
	//! The register windows of the calls in progress, the newest on top; kept
	//! as the stack is, so that a call's window opens and closes on made slots.
	as_value_stack m_local_register;
	int m_register_window = 0;
	smart_ptr<as_object> m_target;
	weak_ptr<as_object> m_owner;
	bool m_target_is_owner = false;
	array<frame_slot> m_local_frames;
	weak_ptr<player> m_player;
	// what reads beyond the stack are given
	as_value m_outside;
};

//! The record every callable receives; argument k lies at stack index
//! first_arg_bottom_index - k of env.
//!
//! arg() answers a reference into that stack, which a script call can move
//! (as_environment::top): a native copies an argument (as_value v =
//! fn.arg(k), or arg_text(k)) before anything that can run a script, and
//! keeps no reference, text pointer or as_value& of it across such a call.
struct fn_call
{
	fn_call(as_value* res, as_object* this_object, const as_value* this_val, as_environment* environment,
	        int arg_count, int first_arg)
	    : result(res), this_ptr(this_object), this_value(this_val), env(environment), nargs(arg_count),
	      first_arg_bottom_index(first_arg)
	{
	}

	//! Argument k; undefined when it lies outside the caller's stack.
	as_value& arg(int k) const
	{
		if (env && k >= 0 && k < nargs)
			return env->bottom(first_arg_bottom_index - k);
		return missing_arg();
	}
	//! Argument k's text, taken from a copy of it.
	vq_string arg_text(int k) const;
	player* get_player() const;
	root* get_root() const;
	//! What a native reading more arguments than it was given sees: undefined.
	static as_value& missing_arg();

	as_value* result;
	as_object* this_ptr;
	const as_value* this_value;
	as_environment* env;
	int nargs;
	int first_arg_bottom_index;
};

//! The first "/" or "." (not part of "..") in s, or null.
const char* next_slash_or_dot(const char* s);
vq_string get_full_url(const char* workdir, const char* url);
//! 0 unknown, 1 ".swf", 2 ".jpg", 3 ".3ds".
int get_file_type(const char* url);

} // namespace vqswf

#endif
