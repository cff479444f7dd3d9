// The action interpreter: runs a range of an action block in an environment,
// record by record, each through the handler its code has in one table. The
// handlers live by family in the actions_*.cpp units.

#include "swf/base/vqswf_log.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/script/action_buffer.h"
#include "swf/script/action_context.h"
#include "swf/script/as_function.h"
#include "swf/script/script_limits.h"

#include <cstring>

namespace vqswf
{

namespace
{
// Runs nest through calls and through ActionCall of a frame that calls itself;
// a little above the call limit, so that calls meet their own limit first.
const int kMaxRunDepth = kMaxCallDepth + 8;

int s_run_depth = 0;
bool s_depth_logged = false;

// codes without an action do nothing; every slot holds a handler, so the loop never tests for one
void no_action(action_context&) {}

// the With blocks that end at or before pc leave the scope chain
void close_with_blocks(array<with_stack_entry>& with_stack, int pc)
{
	while (with_stack.size() > 0 && with_stack.back().m_block_end <= pc)
		with_stack.pop_back();
}

// A record that the block's decoding did not reach (a jump into another
// record's operands), read from the bytes; false when it runs past stop_pc.
bool read_record(action_context& cx, const unsigned char* code, int stop_pc)
{
	const int pc = cx.pc;
	cx.items = nullptr;
	if (cx.code < ACTION_FIRST_LONG)
	{
		cx.next_pc = pc + 1;
		cx.data = cx.data_end = nullptr;
		cx.record_length = 0;
		return true;
	}
	const int record_length = pc + 3 > stop_pc ? -1 : read_u16(code + pc + 1);
	if (record_length < 0 || pc + 3 + record_length > stop_pc)
	{
		log_error("error: action record at %d runs past the end of its block\n", pc);
		return false;
	}
	cx.record_length = record_length;
	cx.next_pc = pc + 3 + record_length;
	cx.data = code + pc + 3;
	cx.data_end = code + cx.next_pc;
	return true;
}

// Both operands in place when they are numbers; no conversion can run a script.
inline as_value* loop_number_pair(as_environment* env)
{
	as_value* v = env->top_values(2);
	return v && v[0].get_type() == as_value::NUMBER && v[1].get_type() == as_value::NUMBER ? v : nullptr;
}

// Where a test's If (the record after it) sends the run, when the loop may
// decide it with the test, without making the boolean: nothing can tell the
// two apart when no With block can end at the If, its record lies whole inside
// the run, a branch stays inside the range (a stray one is the If's to
// report), and the budget and memory bound let the If run; its step is then
// counted here. -1 when the If is left to run.
inline int loop_test_then_if(const decoded_record* records, int if_pc, int stop_pc, bool result)
{
	const decoded_record& record = records[if_pc];
	const int next_pc = if_pc + 3 + record.length;
	if (next_pc > stop_pc)
		return -1;
	// the branch's pc was found at decode; one unsigned compare keeps it inside [0, stop_pc]
	const int go_on = result ? record.first_item : next_pc;
	if (static_cast<unsigned>(go_on) > static_cast<unsigned>(stop_pc))
		return -1;
	// a test of two numbers allocates nothing
	return script_run::step_ahead_after_plain() ? go_on : -1;
}

// The items of a decoded push: plain values are made in their slots here; the
// first item that needs more (a constant, null, a property, a stray register,
// a cut item) and the rest go to the push handler's own walk.
inline void loop_push(action_context& cx, as_environment* env, const push_item* first, const double* numbers,
                      const vq_stringi* texts, const unsigned char* code, int pc, int next_pc)
{
	for (const push_item* item = first;; ++item)
	{
		if (item != first && !script_run::spend_one())
			return;
		switch (item->type)
		{
		case PUSH_FLOAT:
		case PUSH_DOUBLE:
		case PUSH_INTEGER:
			env->push_made(numbers[item->value]);
			break;
		case PUSH_BOOLEAN:
			env->push_made(item->index != 0);
			break;
		case PUSH_STRING:
			env->push_made(static_cast<const vq_string&>(texts[item->value]));
			break;
		case PUSH_UNDEFINED:
			env->push_made();
			break;
		case PUSH_REGISTER:
		{
			const int reg = item->index;
			const as_value* slot = cx.is_function2 ? env->register_slot(reg)
			                                       : (reg < 4 ? &env->m_global_register[reg] : nullptr);
			// registers lie outside the stack; a property's getter is the handler's to run
			if (slot && !slot->is_property())
			{
				env->push_made(*slot);
				break;
			}
		}
			[[fallthrough]];
		default:
			cx.code = ACTION_PUSH;
			cx.pc = pc;
			cx.next_pc = next_pc;
			cx.record_length = next_pc - pc - 3;
			cx.data = code + pc + 3;
			cx.data_end = code + next_pc;
			// the item's budget is spent already: the handler's walk spends for
			// the items after it only
			cx.items = item;
			push_items_from(cx, item);
			return;
		}
		if (item->last)
			return;
	}
}

// Runs the records from start_pc to stop_pc of a block read from its bytes
// (too long to decode), each through its handler. True when the end code left
// the run.
inline bool run_byte_records(action_context& cx, array<with_stack_entry>& with_stack, const unsigned char* code,
                             int start_pc, int stop_pc, const action_handler* table)
{
	int pc = start_pc;
	while (pc < stop_pc)
	{
		if (!script_run::step())
			break;
		if (with_stack.size() > 0)
			close_with_blocks(with_stack, pc);
		cx.code = code[pc];
		cx.pc = pc;
		if (!read_record(cx, code, stop_pc))
			break;
		table[cx.code](cx);
		// the end code leaves the target a block's actions set in force
		if (cx.leave)
			return true;
		pc = cx.next_pc;
	}
	return false;
}

// Runs the records from start_pc to stop_pc from their decoded form. True when
// the end code left the run.
//
// The loop performs the actions most scripts spend their time in itself (the
// record's op) when their operands are plain: numbers, booleans, registers
// holding no property. Any other case goes to the action's handler, which does
// the same and more, so values, log lines and the budget come out as the
// handler's would.
//
// Each op ends with its own step to the next record's op (a jump through a
// table of the ops' addresses). While a With block is open every op is reached
// through a check that closes the blocks ending at the record: the table in
// use changes only where the With stack can, after a handler.
__attribute__((noinline)) bool run_decoded_records(action_context& cx, array<with_stack_entry>& with_stack,
                                                   const unsigned char* code, int start_pc, int stop_pc,
                                                   const action_handler* table, const decoded_record* records,
                                                   const push_item* items)
{
	static const void* const s_ops[] = {
	    &&op_handler,    &&op_increment,   &&op_decrement,     &&op_add,       &&op_subtract,
	    &&op_multiply,   &&op_divide,      &&op_less,          &&op_greater,   &&op_equals,
	    &&op_less_if,    &&op_greater_if,  &&op_equals_if,     &&op_not,       &&op_pop,
	    &&op_push,       &&op_push_number, &&op_push_register, &&op_push_text, &&op_store_register,
	    &&op_jump,       &&op_if,          &&op_push_register_increment, &&op_push_register_decrement,
	    &&op_store_register_pop, &&op_push_number_less, &&op_push_number_greater, &&op_push_number_equals,
	    &&op_return};
	static_assert(sizeof(s_ops) / sizeof(s_ops[0]) == kRecordOpCount, "one address for each op");
	static const void* const s_with_ops[kRecordOpCount] = {
	    &&with_check, &&with_check, &&with_check, &&with_check, &&with_check, &&with_check,
	    &&with_check, &&with_check, &&with_check, &&with_check, &&with_check, &&with_check,
	    &&with_check, &&with_check, &&with_check, &&with_check, &&with_check, &&with_check,
	    &&with_check, &&with_check, &&with_check, &&with_check, &&with_check, &&with_check, &&with_check,
	    &&with_check, &&with_check, &&with_check, &&with_check};

	as_environment* const env = cx.env;
	// a block's parsed numbers and texts stay as they are while it runs
	const double* const numbers = cx.decoded->m_numbers.data();
	const vq_stringi* const texts = cx.decoded->m_texts.data();
	const void* const* ops = with_stack.size() > 0 ? s_with_ops : s_ops;
	const decoded_record* record = nullptr;
	int pc = start_pc;

// The step to the record at pc, counted by step: the run ends past its range
// or when the step stops it (the budget, the memory bound)
#define LOOP_STEP_TO_PC(step)                                                                                      \
	do                                                                                                             \
	{                                                                                                              \
		if (pc >= stop_pc || !step())                                                                              \
			return false;                                                                                          \
		record = &records[pc];                                                                                     \
		goto* ops[record->op];                                                                                     \
	} while (0)
#define LOOP_DISPATCH() LOOP_STEP_TO_PC(script_run::step)
// The same step after an op that allocated nothing, entered through a step
// that passed: the storage in use cannot have passed the memory bound since
#define LOOP_DISPATCH_PLAIN() LOOP_STEP_TO_PC(script_run::step_after_plain)

	LOOP_DISPATCH();

with_check:
	close_with_blocks(with_stack, pc);
	ops = with_stack.size() > 0 ? s_with_ops : s_ops;
	goto* s_ops[record->op];

op_increment:
op_decrement:
{
	as_value* top = env->top_values(1);
	if (!top || top->get_type() != as_value::NUMBER)
		goto op_handler;
	top->set_double(record->op == OP_INCREMENT ? top->to_number() + 1 : top->to_number() - 1);
	++pc;
	LOOP_DISPATCH_PLAIN();
}
op_add:
op_subtract:
op_multiply:
op_divide:
{
	as_value* v = loop_number_pair(env);
	if (!v)
		goto op_handler;
	const double s = v[0].to_number();
	const double t = v[1].to_number();
	v[0].set_double(record->op == OP_ADD        ? s + t
	                : record->op == OP_SUBTRACT ? s - t
	                : record->op == OP_MULTIPLY ? s * t
	                                           : s / t);
	env->drop_top_plain();
	++pc;
	LOOP_DISPATCH_PLAIN();
}
op_less_if:
op_greater_if:
op_equals_if:
{
	as_value* v = loop_number_pair(env);
	if (!v)
		goto op_handler;
	const double s = v[0].to_number();
	const double t = v[1].to_number();
	const bool result = record->op == OP_LESS_IF ? s < t : record->op == OP_GREATER_IF ? s > t : s == t;
	const int go_on =
	    with_stack.size() == 0 ? loop_test_then_if(records, pc + 1, stop_pc, result) : -1;
	if (go_on >= 0)
	{
		env->drop_top_plain();
		env->drop_top_plain();
		pc = go_on;
		LOOP_DISPATCH_PLAIN();
	}
	v[0].set_bool(result);
	env->drop_top_plain();
	++pc;
	LOOP_DISPATCH_PLAIN();
}
op_less:
op_greater:
op_equals:
{
	as_value* v = loop_number_pair(env);
	if (!v)
		goto op_handler;
	const double s = v[0].to_number();
	const double t = v[1].to_number();
	v[0].set_bool(record->op == OP_LESS ? s < t : record->op == OP_GREATER ? s > t : s == t);
	env->drop_top_plain();
	++pc;
	LOOP_DISPATCH_PLAIN();
}
op_not:
{
	as_value* top = env->top_values(1);
	if (!top || top->get_type() != as_value::BOOLEAN)
		goto op_handler;
	top->set_bool(!top->to_bool());
	++pc;
	LOOP_DISPATCH_PLAIN();
}
op_pop:
	if (env->get_stack_size() == 0)
		goto op_handler;
	env->drop_top();
	++pc;
	LOOP_DISPATCH();
op_push:
{
	const int next_pc = pc + 3 + record->length;
	if (next_pc > stop_pc)
		goto op_handler;
	loop_push(cx, env, items + record->first_item, numbers, texts, code, pc, next_pc);
	pc = next_pc;
	LOOP_DISPATCH();
}
// a push of one item: its step is the record's, so no item spends
op_push_number:
{
	const int next_pc = pc + 3 + record->length;
	if (next_pc > stop_pc)
		goto op_handler;
	env->push_made(numbers[items[record->first_item].value]);
	pc = next_pc;
	LOOP_DISPATCH();
}
// A test of the number pushed just before it, performed with the push when
// nothing could tell: the test lies inside the run and finds a number under
// the pushed one, the push would allocate nothing (so the memory bound judges
// the test's step as it would after the push), and the test's step passes
// (counted then). The number is then never pushed. An If after the test goes
// as after any test.
op_push_number_less:
op_push_number_greater:
op_push_number_equals:
{
	const int next_pc = pc + 3 + record->length;
	if (next_pc > stop_pc)
		goto op_handler;
	const double t = numbers[items[record->first_item].value];
	as_value* top = env->top_values(1);
	if (!top || top->get_type() != as_value::NUMBER || next_pc >= stop_pc || env->next_push_allocates() ||
	    !script_run::step_ahead_after_plain())
	{
		env->push_made(t);
		pc = next_pc;
		LOOP_DISPATCH();
	}
	const double s = top->to_number();
	const bool result = record->op == OP_PUSH_NUMBER_LESS      ? s < t
	                    : record->op == OP_PUSH_NUMBER_GREATER ? s > t
	                                                           : s == t;
	pc = next_pc + 1;
	// the test's own record says whether an If follows it
	if (records[next_pc].op >= OP_LESS_IF && records[next_pc].op <= OP_EQUALS_IF && with_stack.size() == 0)
	{
		const int go_on = loop_test_then_if(records, pc, stop_pc, result);
		if (go_on >= 0)
		{
			env->drop_top_plain();
			pc = go_on;
			LOOP_DISPATCH_PLAIN();
		}
	}
	top->set_bool(result);
	LOOP_DISPATCH_PLAIN();
}
op_push_text:
{
	const int next_pc = pc + 3 + record->length;
	if (next_pc > stop_pc)
		goto op_handler;
	env->push_made(static_cast<const vq_string&>(texts[items[record->first_item].value]));
	pc = next_pc;
	LOOP_DISPATCH();
}
op_push_register:
{
	const int next_pc = pc + 3 + record->length;
	const int reg = items[record->first_item].index;
	const as_value* slot = cx.is_function2 ? env->register_slot(reg)
	                                       : (reg < 4 ? &env->m_global_register[reg] : nullptr);
	// registers lie outside the stack; a property's getter is the handler's to run
	if (next_pc > stop_pc || !slot || slot->is_property())
		goto op_handler;
	env->push_made(*slot);
	pc = next_pc;
	LOOP_DISPATCH();
}
// The Increment or Decrement after a push of a register, performed with the
// push when nothing could tell: it lies inside the run, it finds a number, the
// push allocates nothing (so the memory bound judges the step as it would
// after the push), and its step passes (counted then). A With block ending at
// it may stay open for it: it reads no names, and the next record's step
// closes the block.
op_push_register_increment:
op_push_register_decrement:
{
	const int next_pc = pc + 3 + record->length;
	const int reg = items[record->first_item].index;
	const as_value* slot = cx.is_function2 ? env->register_slot(reg)
	                                       : (reg < 4 ? &env->m_global_register[reg] : nullptr);
	if (next_pc > stop_pc || !slot || slot->is_property())
		goto op_handler;
	pc = next_pc;
	if (slot->get_type() != as_value::NUMBER || pc >= stop_pc || env->next_push_allocates() ||
	    !script_run::step_ahead_after_plain())
	{
		env->push_made(*slot);
		LOOP_DISPATCH();
	}
	// the copy of the register the push makes, with the step's number in it
	as_value& top = env->push_slot();
	top.remake(record->op == OP_PUSH_REGISTER_INCREMENT ? slot->to_number() + 1 : slot->to_number() - 1);
	top.set_flags(slot->get_flags());
	++pc;
	LOOP_DISPATCH_PLAIN();
}
// The Pop after a StoreRegister, performed with it as above.
op_store_register_pop:
op_store_register:
{
	const int next_pc = pc + 3 + record->length;
	const as_value* top = env->top_values(1);
	if (next_pc > stop_pc || !top ||
	    (top->get_type() != as_value::NUMBER && top->get_type() != as_value::BOOLEAN))
		goto op_handler;
	// a number or boolean is written straight from the stack: a register lies outside it
	const int reg = record->first_item;
	as_value* target = cx.is_function2 ? env->register_slot(reg)
	                                   : (reg < 4 ? &env->m_global_register[reg] : nullptr);
	if (!target || target->is_object() || target->is_property())
		goto op_handler;
	*target = *top;
	pc = next_pc;
	if (record->op == OP_STORE_REGISTER_POP && pc < stop_pc && script_run::step_ahead_after_plain())
	{
		env->drop_top_plain();
		++pc;
	}
	LOOP_DISPATCH_PLAIN();
}
op_jump:
{
	const int next_pc = pc + 3 + record->length;
	// a target at or beyond the end simply ends the run; one below the
	// block is the handler's to report
	const int target = record->first_item;
	if (next_pc > stop_pc || target < 0)
		goto op_handler;
	pc = target;
	LOOP_DISPATCH_PLAIN();
}
op_if:
{
	const int next_pc = pc + 3 + record->length;
	as_value* top = env->top_values(1);
	if (next_pc > stop_pc || !top || top->get_type() != as_value::BOOLEAN)
		goto op_handler;
	const int target = top->to_bool() ? record->first_item : next_pc;
	if (static_cast<unsigned>(target) > static_cast<unsigned>(stop_pc))
		goto op_handler;
	env->drop_top_plain();
	pc = target;
	LOOP_DISPATCH_PLAIN();
}
// A Return of a value that is no property (a getter's to run is the
// handler's): its value goes where the run's result goes, and the run ends
// as the handler ends it, at the end of its range.
op_return:
{
	const as_value* top = env->top_values(1);
	if (!top || top->is_property())
		goto op_handler;
	if (cx.retval)
		*cx.retval = *top;
	env->drop_top();
	return false;
}
op_handler:
	cx.code = code[pc];
	cx.pc = pc;
	if (record->form == RECORD_SHORT)
	{
		cx.next_pc = pc + 1;
		cx.data = cx.data_end = nullptr;
		cx.record_length = 0;
	}
	else if (record->form == RECORD_LONG)
	{
		const int next_pc = pc + 3 + record->length;
		if (next_pc > stop_pc)
		{
			log_error("error: action record at %d runs past the end of its block\n", pc);
			return false;
		}
		cx.record_length = record->length;
		cx.next_pc = next_pc;
		cx.data = code + pc + 3;
		cx.data_end = code + next_pc;
		// only a push's field names items: a Jump's or an If's holds its branch
		cx.items = cx.code == ACTION_PUSH && record->first_item >= 0 ? items + record->first_item : nullptr;
	}
	else if (!read_record(cx, code, stop_pc))
		return false;
	table[cx.code](cx);
	// the end code leaves the target a block's actions set in force
	if (cx.leave)
		return true;
	pc = cx.next_pc;
	ops = with_stack.size() > 0 ? s_with_ops : s_ops;
	LOOP_DISPATCH();
#undef LOOP_DISPATCH
#undef LOOP_DISPATCH_PLAIN
#undef LOOP_STEP_TO_PC
}

const action_handler* action_table()
{
	static action_handler s_table[256];
	static bool s_filled = false;
	if (!s_filled)
	{
		add_stack_actions(s_table);
		add_variable_actions(s_table);
		add_control_actions(s_table);
		add_function_actions(s_table);
		add_movie_actions(s_table);
		for (action_handler& handler : s_table)
			if (!handler)
				handler = no_action;
		s_filled = true;
	}
	return s_table;
}
} // namespace

void fill_stack_to(as_environment* env, int n)
{
	const int size = env->get_stack_size();
	if (size >= n)
		return;
	script_run::spend(n - size);
	env->set_stack_size(n);
	for (int i = size - 1; i >= 0; --i)
		env->bottom(i + n - size) = env->bottom(i);
	for (int i = 0; i < n - size; ++i)
		env->bottom(i).set_undefined();
}

int string_in(const unsigned char* p, const unsigned char* end)
{
	const void* zero = p < end ? std::memchr(p, 0, static_cast<size_t>(end - p)) : nullptr;
	return zero ? static_cast<int>(static_cast<const unsigned char*>(zero) - p) : -1;
}

double operand_number_other(as_environment* env, int k)
{
	const as_value& v = env->top(k);
	// reading a number out of a long text is work of its own
	if (v.is_string())
		script_run::spend(v.to_vq_string().size() >> 8);
	if (!v.is_object() && !v.is_property())
		return v.to_number();
	const as_value held = v;
	return held.to_number();
}

bool operand_bool_other(as_environment* env, int k)
{
	const as_value& v = env->top(k);
	if (!v.is_object() && !v.is_property())
		return v.to_bool();
	const as_value held = v;
	return held.to_bool();
}

vq_string operand_text(as_environment* env, int k)
{
	const as_value& v = env->top(k);
	vq_string text;
	if (v.is_object() || v.is_property())
	{
		const as_value held = v;
		text = held.to_vq_string();
	}
	else
		text = v.to_vq_string();
	// copying a long text is work of its own
	script_run::spend(text.size() >> 8);
	return text;
}

vq_stringi operand_name(as_environment* env, int k)
{
	const as_value& v = env->top(k);
	if (v.is_object() || v.is_property())
		return vq_stringi(operand_text(env, k));
	vq_stringi name(v.to_vq_string());
	script_run::spend(name.size() >> 8);
	return name;
}

void set_operand(as_environment* env, int k, const as_value& value)
{
	if (!value.is_property())
	{
		env->top(k) = value;
		return;
	}
	// copying a property reads it, and its getter may move the stack
	const as_value plain = value;
	env->top(k) = plain;
}

void action_buffer::execute(as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                            const array<with_stack_entry>& initial_with_stack, bool is_function2) const
{
	if (!env)
		return;
	// the byte code and the block's strings stay while functions run
	smart_ptr<shared_code_block> code_block = m_code;
	const unsigned char* code = get_bytes();
	const int length = get_length();
	if (start_pc < 0 || start_pc >= length || exec_bytes <= 0)
		return;
	// sizes from the movie: the run never leaves the byte code
	const int stop_pc = static_cast<int>(static_cast<int64_t>(start_pc) + exec_bytes > length ? length
	                                                                                        : start_pc + exec_bytes);

	player* owner = env->get_player();
	if (s_run_depth == 0)
		s_depth_logged = false;
	if (s_run_depth >= kMaxRunDepth)
	{
		if (!s_depth_logged)
		{
			log_error("error: action runs nest deeper than %d; run refused\n", kMaxRunDepth);
			s_depth_logged = true;
		}
		return;
	}
	struct depth_guard
	{
		depth_guard() { ++s_run_depth; }
		~depth_guard() { --s_run_depth; }
	} guard;
	script_run run(owner);
	const int stack_at_start = env->get_stack_size();

	// most runs start outside any With block: an empty scope chain is not copied
	array<with_stack_entry> with_stack;
	if (initial_with_stack.size() > 0)
		with_stack = initial_with_stack;
	// the target is only ever set from a character (as_environment::get_target)
	smart_ptr<character> entry_target = static_cast<character*>(const_cast<as_object*>(env->target_object()));
	const action_handler* table = action_table();

	action_context cx;
	cx.block = this;
	cx.env = env;
	cx.owner = owner;
	cx.with_stack = &with_stack;
	cx.entry_target = entry_target.get_ptr();
	cx.retval = retval;
	cx.is_function2 = is_function2;
	cx.stop_pc = stop_pc;

	// decoded the first time the block runs; held, as the block is, while functions run
	if (!code_block->m_decoded || code_block->m_decoded->m_length != length)
		code_block->m_decoded = decode_actions(code, length);
	const smart_ptr<decoded_block> decoded = code_block->m_decoded;
	const decoded_record* records = decoded->m_records.data();
	const push_item* items = decoded->m_items.data();
	cx.decoded = decoded.get_ptr();

	const bool left = decoded->m_records.size() == length
	                      ? run_decoded_records(cx, with_stack, code, start_pc, stop_pc, table, records, items)
	                      : run_byte_records(cx, with_stack, code, start_pc, stop_pc, table);
	if (left)
		return;
	// what the stopped scripts left on the stack goes with them: the next
	// outermost run starts within the memory bound
	if (script_run::stopped() && script_run::depth() == 1)
		env->cut_stack(stack_at_start);
	// most runs leave the target as they found it
	if (env->target_object() != entry_target.get_ptr())
		env->set_target(entry_target.get_ptr());
}

} // namespace vqswf
