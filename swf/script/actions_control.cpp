// Actions that steer the run: its end, jumps and branches, With blocks,
// returns, the constant pool, and the codes this player only reports.

#include "swf/base/vqswf_log.h"
#include "swf/script/action_buffer.h"
#include "swf/script/action_context.h"

#include <initializer_list>

namespace vqswf
{

namespace
{
const int kMaxWithStack = 8;

void end(action_context& cx) { cx.leave = true; }

// a branch below the block or past its range ends the run
void branch(action_context& cx, bool allow_past_end)
{
	const int target = cx.next_pc + read_s16(cx.data);
	if (target < 0 || (!allow_past_end && target > cx.stop_pc))
	{
		log_error("branch to offset %d -- this section only runs to %d\n", target, cx.stop_pc);
		cx.next_pc = cx.stop_pc;
		return;
	}
	cx.next_pc = target;
}

void jump(action_context& cx)
{
	// a target at or beyond the end simply ends the run
	if (cx.record_length >= 2)
		branch(cx, true);
}

// a condition that is no boolean, or a missing one
__attribute__((noinline)) void branch_if_other(action_context& cx)
{
	need(cx.env, 1);
	const bool condition = operand_bool(cx.env, 0);
	cx.env->drop(1);
	if (condition && cx.record_length >= 2)
		branch(cx, false);
}

void branch_if(action_context& cx)
{
	as_value* v = cx.env->top_values(1);
	if (!v || v->get_type() != as_value::BOOLEAN)
	{
		branch_if_other(cx);
		return;
	}
	const bool condition = v->to_bool();
	cx.env->drop_top();
	if (condition && cx.record_length >= 2)
		branch(cx, false);
}

void with(action_context& cx)
{
	need(cx.env, 1);
	// a ninth nested block runs without its object in scope
	if (cx.with_stack->size() < kMaxWithStack && cx.record_length >= 2)
		cx.with_stack->push_back(with_stack_entry(cx.env->top(0).to_object(), cx.next_pc + read_u16(cx.data)));
	cx.env->drop(1);
}

void return_value(action_context& cx)
{
	need(cx.env, 1);
	if (cx.retval)
	{
		// a plain value is copied from its slot; a property is read out of the stack first
		const as_value& top = cx.env->top(0);
		if (!top.is_property())
			*cx.retval = top;
		else
			*cx.retval = operand(cx.env, 0);
	}
	cx.env->drop(1);
	cx.next_pc = cx.stop_pc;
}

void constant_pool(action_context& cx) { cx.block->process_decl_dict(cx.pc, cx.next_pc); }

void not_performed(action_context& cx) { log_error("todo opcode: %02X\n", cx.code); }
} // namespace

void add_control_actions(action_handler* table)
{
	table[ACTION_END] = end;
	table[ACTION_JUMP] = jump;
	table[ACTION_IF] = branch_if;
	table[ACTION_WITH] = with;
	table[ACTION_RETURN] = return_value;
	table[ACTION_CONSTANT_POOL] = constant_pool;
	for (int code : {ACTION_TOGGLE_QUALITY, ACTION_THROW, ACTION_IMPLEMENTS_OP, ACTION_MB_STRING_LENGTH,
	                 ACTION_MB_STRING_EXTRACT, ACTION_MB_ASCII_TO_CHAR, ACTION_TARGET_PATH})
		table[code] = not_performed;
}

} // namespace vqswf
