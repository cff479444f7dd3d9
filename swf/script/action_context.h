#ifndef VQSWF_SCRIPT_ACTION_CONTEXT_H_INCLUDED
#define VQSWF_SCRIPT_ACTION_CONTEXT_H_INCLUDED

// The interpreter's inside, shared by its units: the record being performed,
// the table its handlers are found in, and the helpers they take operands with.
// Each family of actions lives in a unit of its own (actions_*.cpp) and enters
// its handlers in the table; action_execute.cpp runs the records.

#include "swf/base/array.h"
#include "swf/base/vq_string.h"
#include "swf/script/action_codes.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_object.h"
#include "swf/script/as_value.h"
#include "swf/script/decoded_actions.h"

#include <cmath>
#include <cstdint>

namespace vqswf
{

class action_buffer;
class character;
class player;

//! The run an action is performed in, and its record.
struct action_context
{
	const action_buffer* block = nullptr;
	as_environment* env = nullptr;
	player* owner = nullptr;
	array<with_stack_entry>* with_stack = nullptr;
	//! The target when the run began; the run holds it.
	character* entry_target = nullptr;
	//! Where ActionReturn puts its value; null when it is dropped.
	as_value* retval = nullptr;
	bool is_function2 = false;

	int code = 0;
	//! The record's position, and where the run goes on after it: a handler
	//! moves next_pc to jump, and to stop_pc (or past it) to end the run.
	int pc = 0;
	int next_pc = 0;
	int stop_pc = 0;
	//! Set by ActionEnd: the run ends without restoring the entry target.
	bool leave = false;

	//! A long record's operand bytes.
	const unsigned char* data = nullptr;
	const unsigned char* data_end = nullptr;
	int record_length = 0;
	//! A push's items when the block's decoding parsed them, else null; the
	//! block's parsed texts and numbers.
	const push_item* items = nullptr;
	const decoded_block* decoded = nullptr;
};

typedef void (*action_handler)(action_context& cx);

//! The families of actions, each entering its handlers by code.
void add_stack_actions(action_handler* table);
void add_variable_actions(action_handler* table);
void add_control_actions(action_handler* table);
void add_function_actions(action_handler* table);
void add_movie_actions(action_handler* table);

// The one conversion of numbers to integer operands: toward zero, clamped to
// 32 bits, NaN as 0.
inline int32_t to_int32(double d)
{
	if (std::isnan(d))
		return 0;
	if (d >= 2147483647.0)
		return 2147483647;
	if (d <= -2147483648.0)
		return -2147483647 - 1;
	return static_cast<int32_t>(d);
}

inline int read_u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline int read_s16(const unsigned char* p)
{
	return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

//! Pushes a decoded push record's items from item on (cx.items is the
//! record's first): each after the first costs an action of the budget.
void push_items_from(action_context& cx, const push_item* item);

//! Fills the stack from the bottom with undefined up to n values.
void fill_stack_to(as_environment* env, int n);
//! Missing operands read as undefined: the stack is filled from the bottom
//! up to n values, so that an action never reaches below it.
inline void need(as_environment* env, int n)
{
	if (env->get_stack_size() < n)
		fill_stack_to(env, n);
}
//! A count taken from the stack: never negative, never more than it holds
//! above the reserved values.
inline int clamp_count(as_environment* env, double wanted, int reserved = 0)
{
	const int available = env->get_stack_size() - reserved;
	const int32_t n = to_int32(wanted);
	return n < 0 ? 0 : (n > available ? available : n);
}
//! The length of a zero-terminated string inside [p, end), or -1 when it
//! does not end there.
int string_in(const unsigned char* p, const unsigned char* end);

// Operands are read out of the stack, not referred to in it: converting an
// object can run a script (an array's text calls its elements' getters) that
// grows this very stack and moves its storage. Only values that are no object
// are converted in place.
inline as_value operand(as_environment* env, int k) { return env->top(k); }
double operand_number_other(as_environment* env, int k);
bool operand_bool_other(as_environment* env, int k);
// numbers and booleans, by far the most common operands, are read in place
inline double operand_number(as_environment* env, int k)
{
	const as_value& v = env->top(k);
	return v.get_type() == as_value::NUMBER ? v.to_number() : operand_number_other(env, k);
}
inline bool operand_bool(as_environment* env, int k)
{
	const as_value& v = env->top(k);
	return v.get_type() == as_value::BOOLEAN ? v.to_bool() : operand_bool_other(env, k);
}
vq_string operand_text(as_environment* env, int k);
//! The same text as a member name: one copy, which carries the text's hash.
vq_stringi operand_name(as_environment* env, int k);
//! Writes a result over stack value k; a property is read into a local first.
void set_operand(as_environment* env, int k, const as_value& value);

} // namespace vqswf

#endif
