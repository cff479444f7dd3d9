// Actions on values alone: pushes and the stack, registers, arithmetic,
// bitwise and logical operations, comparisons, strings and conversions.

#include "engine/core/ruvByteReader.h"
#include "swf/base/vq_random.h"
#include "swf/base/vqswf_log.h"
#include "swf/script/action_buffer.h"
#include "swf/script/action_context.h"
#include "swf/script/script_limits.h"

#include <cstring>

namespace vqswf
{

namespace
{
uint32_t to_uint32(double d)
{
	if (std::isnan(d) || d <= 0)
		return 0;
	if (d >= 4294967295.0)
		return 4294967295u;
	return static_cast<uint32_t>(d);
}

// The two operands in place when both are numbers (the common case): no
// conversion can run a script, so no copies are needed.
inline as_value* number_pair(as_environment* env)
{
	as_value* v = env->top_values(2);
	return v && v[0].get_type() == as_value::NUMBER && v[1].get_type() == as_value::NUMBER ? v : nullptr;
}

// S's text against T's, as the C library orders bytes
int compare_texts(as_environment* env)
{
	const as_value& s = env->top(1);
	const as_value& t = env->top(0);
	if (s.is_string() && t.is_string())
	{
		script_run::spend((static_cast<int64_t>(s.to_vq_string().size()) + t.to_vq_string().size()) >> 8);
		return std::strcmp(s.to_string(), t.to_string());
	}
	const vq_string left = operand_text(env, 1);
	return std::strcmp(left.c_str(), operand_text(env, 0).c_str());
}

// S's text followed by T's replaces S; a text past the cap stops the scripts
// and leaves S as it was.
void concatenate_texts(as_environment* env)
{
	as_value& s = env->top(1);
	const as_value& t = env->top(0);
	if (s.get_type() == as_value::STRING && !t.is_object() && !t.is_property())
	{
		// S's own text grows in place: no script can run here, and copying S out
		// and back is the whole cost of a loop building a long text
		const vq_string& tail = t.to_vq_string();
		script_run::spend(s.to_vq_string().size() >> 8);
		script_run::spend(tail.size() >> 8);
		if (script_text_fits(static_cast<int64_t>(s.to_vq_string().size()) + tail.size()))
			s.append_text(tail);
		env->drop(1);
		return;
	}
	vq_string text = operand_text(env, 1);
	const vq_string tail = operand_text(env, 0);
	if (script_text_fits(static_cast<int64_t>(text.size()) + tail.size()))
	{
		text += tail;
		env->top(1).set_vq_string(text);
	}
	env->drop(1);
}

// operands that are not both numbers: conversions, texts and missing values
__attribute__((noinline)) void arithmetic_other(action_context& cx)
{
	need(cx.env, 2);
	const double t = operand_number(cx.env, 0);
	const double s = operand_number(cx.env, 1);
	double r = 0;
	if (cx.code == ACTION_ADD)
		r = s + t;
	else if (cx.code == ACTION_SUBTRACT)
		r = s - t;
	else if (cx.code == ACTION_MULTIPLY)
		r = s * t;
	else
		r = s / t;
	cx.env->top(1).set_double(r);
	cx.env->drop(1);
}

void arithmetic(action_context& cx)
{
	if (as_value* v = number_pair(cx.env))
	{
		const double s = v[0].to_number();
		const double t = v[1].to_number();
		v[0].set_double(cx.code == ACTION_ADD        ? s + t
		                : cx.code == ACTION_SUBTRACT ? s - t
		                : cx.code == ACTION_MULTIPLY ? s * t
		                                             : s / t);
		cx.env->drop_top();
		return;
	}
	arithmetic_other(cx);
}

void modulo(action_context& cx)
{
	need(cx.env, 2);
	const double t = operand_number(cx.env, 0);
	const double s = operand_number(cx.env, 1);
	if (t == 0)
		cx.env->top(1).set_undefined();
	else
		cx.env->top(1).set_double(std::fmod(s, t));
	cx.env->drop(1);
}

// operands that are not both numbers: conversions, texts and missing values
__attribute__((noinline)) void add2_other(action_context& cx)
{
	need(cx.env, 2);
	// the types are read in place: copying a long text only to look at its type is the
	// bulk of a concatenation loop (a property, read by copying, keeps the copies)
	const as_value& t0 = cx.env->top(0);
	const as_value& s0 = cx.env->top(1);
	if (!t0.is_property() && !s0.is_property())
	{
		if (t0.is_string() || s0.is_string())
		{
			concatenate_texts(cx.env);
			return;
		}
		if (!t0.is_object() && !s0.is_object())
		{
			const double left = s0.to_number();
			cx.env->top(1).set_double(left + t0.to_number());
			cx.env->drop(1);
			return;
		}
	}
	const as_value t = operand(cx.env, 0);
	const as_value s = operand(cx.env, 1);
	if (t.is_string() || s.is_string())
		concatenate_texts(cx.env);
	else
	{
		const double left = s.to_number();
		cx.env->top(1).set_double(left + t.to_number());
		cx.env->drop(1);
	}
}

void add2(action_context& cx)
{
	if (as_value* v = number_pair(cx.env))
	{
		v[0].set_double(v[0].to_number() + v[1].to_number());
		cx.env->drop_top();
		return;
	}
	add2_other(cx);
}

// an operand that is no number, or a missing one
__attribute__((noinline)) void step_by_one_other(action_context& cx)
{
	need(cx.env, 1);
	const double v = operand_number(cx.env, 0);
	cx.env->top(0).set_double(cx.code == ACTION_INCREMENT ? v + 1 : v - 1);
}

void step_by_one(action_context& cx)
{
	as_value* top = cx.env->top_values(1);
	if (top && top->get_type() == as_value::NUMBER)
	{
		top->set_double(cx.code == ACTION_INCREMENT ? top->to_number() + 1 : top->to_number() - 1);
		return;
	}
	step_by_one_other(cx);
}

void equals(action_context& cx)
{
	need(cx.env, 2);
	const as_value t = operand(cx.env, 0);
	const as_value s = operand(cx.env, 1);
	if (s.is_string() && t.is_string())
		script_run::spend((static_cast<int64_t>(s.to_vq_string().size()) + t.to_vq_string().size()) >> 8);
	const bool r = s == t;
	cx.env->top(1).set_bool(r);
	cx.env->drop(1);
}

// operands that are not both numbers: conversions, texts and missing values
__attribute__((noinline)) void less_other(action_context& cx)
{
	need(cx.env, 2);
	const double t = operand_number(cx.env, 0);
	const double s = operand_number(cx.env, 1);
	cx.env->top(1).set_bool(s < t);
	cx.env->drop(1);
}

void less(action_context& cx)
{
	if (as_value* v = number_pair(cx.env))
	{
		v[0].set_bool(v[0].to_number() < v[1].to_number());
		cx.env->drop_top();
		return;
	}
	less_other(cx);
}

// operands that are not both numbers: conversions, texts and missing values
__attribute__((noinline)) void less2_greater_other(action_context& cx)
{
	need(cx.env, 2);
	bool r;
	if (cx.env->top(1).is_string())
	{
		const int c = compare_texts(cx.env);
		r = cx.code == ACTION_LESS2 ? c < 0 : c > 0;
	}
	else
	{
		const double t = operand_number(cx.env, 0);
		const double s = operand_number(cx.env, 1);
		r = cx.code == ACTION_LESS2 ? s < t : s > t;
	}
	cx.env->top(1).set_bool(r);
	cx.env->drop(1);
}

void less2_greater(action_context& cx)
{
	if (as_value* v = number_pair(cx.env))
	{
		const double s = v[0].to_number();
		const double t = v[1].to_number();
		v[0].set_bool(cx.code == ACTION_LESS2 ? s < t : s > t);
		cx.env->drop_top();
		return;
	}
	less2_greater_other(cx);
}

void logical(action_context& cx)
{
	need(cx.env, 2);
	const bool s = operand_bool(cx.env, 1);
	// T is not converted when S decides
	const bool r = cx.code == ACTION_AND ? s && operand_bool(cx.env, 0) : s || operand_bool(cx.env, 0);
	cx.env->top(1).set_bool(r);
	cx.env->drop(1);
}

void logical_not(action_context& cx)
{
	need(cx.env, 1);
	const bool v = operand_bool(cx.env, 0);
	cx.env->top(0).set_bool(!v);
}

void string_compare(action_context& cx)
{
	need(cx.env, 2);
	const int c = compare_texts(cx.env);
	cx.env->top(1).set_bool(cx.code == ACTION_STRING_EQUALS ? c == 0 : cx.code == ACTION_STRING_LESS ? c < 0 : c > 0);
	cx.env->drop(1);
}

void string_length(action_context& cx)
{
	need(cx.env, 1);
	const vq_string text = operand_text(cx.env, 0);
	cx.env->top(0).set_int(vq_string::utf8_char_count(text.c_str(), text.size()));
}

void string_extract(action_context& cx)
{
	need(cx.env, 3);
	const vq_string text = operand_text(cx.env, 2);
	const int len = text.size();
	int start = to_int32(operand_number(cx.env, 1));
	start = start > 0 ? start - 1 : 0;
	if (start > len)
		start = len;
	int count = to_int32(operand_number(cx.env, 0));
	// a negative count gives the empty text
	if (count < 0)
		count = 0;
	if (count > len - start)
		count = len - start;
	cx.env->top(2).set_vq_string(vq_string(text.c_str() + start, count));
	cx.env->drop(2);
}

void string_add(action_context& cx)
{
	need(cx.env, 2);
	concatenate_texts(cx.env);
}

void char_to_ascii(action_context& cx)
{
	need(cx.env, 1);
	const vq_string text = operand_text(cx.env, 0);
	cx.env->top(0).set_int(static_cast<signed char>(text.c_str()[0]));
}

void ascii_to_char(action_context& cx)
{
	need(cx.env, 1);
	const char buffer[2] = {static_cast<char>(to_int32(operand_number(cx.env, 0)) & 0xFF), 0};
	cx.env->top(0).set_string(buffer);
}

void to_integer(action_context& cx)
{
	need(cx.env, 1);
	const double v = operand_number(cx.env, 0);
	cx.env->top(0).set_int(to_int32(std::floor(v)));
}

void to_number(action_context& cx)
{
	need(cx.env, 1);
	const double v = operand_number(cx.env, 0);
	cx.env->top(0).set_double(v);
}

void to_string(action_context& cx)
{
	need(cx.env, 1);
	const vq_string text = operand_text(cx.env, 0);
	cx.env->top(0).set_vq_string(text);
}

void type_of(action_context& cx)
{
	need(cx.env, 1);
	const as_value v = operand(cx.env, 0);
	const char* name = v._typeof();
	cx.env->top(0).set_string(name ? name : "");
}

void random_number(action_context& cx)
{
	need(cx.env, 1);
	int32_t max = to_int32(operand_number(cx.env, 0));
	if (max < 1)
		max = 1;
	cx.env->top(0).set_double(static_cast<double>(vq_random::next_random() % static_cast<uint32_t>(max)));
}

void pop(action_context& cx)
{
	if (cx.env->get_stack_size() == 0)
		log_error("error: empty stack\n");
	else
		cx.env->drop(1);
}

void push_duplicate(action_context& cx)
{
	need(cx.env, 1);
	const as_value top = operand(cx.env, 0);
	cx.env->push(top);
}

void stack_swap(action_context& cx)
{
	need(cx.env, 2);
	const as_value t = operand(cx.env, 0);
	cx.env->top(0) = cx.env->top(1);
	cx.env->top(1) = t;
}

void bitwise(action_context& cx)
{
	need(cx.env, 2);
	const int32_t s = to_int32(operand_number(cx.env, 1));
	const int32_t t = to_int32(operand_number(cx.env, 0));
	const int count = t & 0xFF;
	int32_t r = 0;
	if (cx.code == ACTION_BIT_AND)
		r = s & t;
	else if (cx.code == ACTION_BIT_OR)
		r = s | t;
	else if (cx.code == ACTION_BIT_XOR)
		r = s ^ t;
	else if (cx.code == ACTION_BIT_LSHIFT)
		r = count >= 32 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(s) << count);
	else
		r = count >= 32 ? (s < 0 ? -1 : 0) : (s >> count);
	cx.env->top(1).set_double(r);
	cx.env->drop(1);
}

void unsigned_shift_right(action_context& cx)
{
	need(cx.env, 2);
	const uint32_t s = to_uint32(operand_number(cx.env, 1));
	const int count = to_int32(operand_number(cx.env, 0)) & 0xFF;
	const uint32_t r = count >= 32 ? 0 : s >> count;
	cx.env->top(1).set_double(static_cast<int32_t>(r));
	cx.env->drop(1);
}

// an object or property on either side, a missing operand, a register out of range
__attribute__((noinline)) void store_register_other(action_context& cx, int reg)
{
	need(cx.env, 1);
	const as_value value = operand(cx.env, 0);
	if (cx.is_function2)
		cx.env->set_register(reg, value);
	else if (reg < 4)
		cx.env->m_global_register[reg] = value;
	else
		log_error("store_register[%d] -- register out of bounds!", reg);
}

void store_register(action_context& cx)
{
	if (cx.record_length < 1)
		return;
	const int reg = cx.data[0];
	const as_value* top = cx.env->top_values(1);
	if (top && !top->is_object() && !top->is_property())
	{
		// a plain value is written straight from the stack: a register lies outside it,
		// and writing one runs no script
		as_value* target = cx.is_function2 ? cx.env->register_slot(reg)
		                                   : (reg < 4 ? &cx.env->m_global_register[reg] : nullptr);
		if (target && !target->is_object() && !target->is_property())
		{
			*target = *top;
			return;
		}
	}
	store_register_other(cx, reg);
}

// A register's value onto the stack: registers lie outside it, so a plain value is
// pushed without a copy; a property is copied first, as its getter may move them.
void push_plain(as_environment* env, const as_value& value)
{
	if (!value.is_property())
	{
		env->push_made(value);
		return;
	}
	const as_value copy = value;
	env->push(copy);
}

void push_register(action_context& cx, int reg)
{
	as_environment* env = cx.env;
	if (cx.is_function2)
	{
		// registers lie outside the stack, and push reads a property before it grows
		if (as_value* slot = env->register_slot(reg))
		{
			push_plain(env, *slot);
			return;
		}
	}
	else if (reg < 4)
	{
		push_plain(env, env->m_global_register[reg]);
		return;
	}
	log_error("push register[%d] -- register out of bounds!\n", reg);
	env->push(as_value());
}

// A constant of the block's pool by index; the pool can change while a block runs.
void push_constant(as_environment* env, const array<vq_stringi>& dictionary, int index)
{
	// a copy of the text: a function's own pool can refill the
	// block's dictionary while the value lives on
	if (index < dictionary.size())
		env->push_made(static_cast<const vq_string&>(dictionary[index]));
	else
	{
		log_error("error: dict_lookup(%d) is out of bounds!\n", index);
		env->push(as_value(0));
	}
}

} // namespace

// The items the block's decoding parsed: the same values, budget and reports
// as reading them from the record.
void push_items_from(action_context& cx, const push_item* item)
{
	as_environment* env = cx.env;
	for (;; ++item)
	{
		// a record of thousands of items is that many actions' work
		if (item != cx.items && !script_run::spend_one())
			break;
		switch (item->type)
		{
		case PUSH_STRING:
			env->push_made(static_cast<const vq_string&>(cx.decoded->m_texts[item->value]));
			break;
		case PUSH_FLOAT:
		case PUSH_DOUBLE:
		case PUSH_INTEGER:
			env->push_made(cx.decoded->m_numbers[item->value]);
			break;
		case PUSH_NULL:
			env->push(as_value(static_cast<as_object*>(nullptr)));
			break;
		case PUSH_UNDEFINED:
			env->push(as_value());
			break;
		case PUSH_REGISTER:
			push_register(cx, item->index);
			break;
		case PUSH_BOOLEAN:
			env->push_made(item->index != 0);
			break;
		case PUSH_CONSTANT8:
		case PUSH_CONSTANT16:
			push_constant(env, cx.block->get_dictionary(), item->index);
			break;
		case kPushItemCut:
			log_error("error: push item at %d runs past its record\n", item->value);
			return;
		default:
			break;
		}
		if (item->last)
			return;
	}
}

namespace
{
void push(action_context& cx)
{
	if (cx.items)
	{
		push_items_from(cx, cx.items);
		return;
	}
	as_environment* env = cx.env;
	const array<vq_stringi>& dictionary = cx.block->get_dictionary();
	const unsigned char* p = cx.data;
	const unsigned char* const end = cx.data_end;
	while (p < end)
	{
		// a record of thousands of items is that many actions' work
		if (p != cx.data && !script_run::spend(1))
			break;
		const int type = *p++;
		const int left = static_cast<int>(end - p);
		bool fits = true;
		switch (type)
		{
		case PUSH_STRING:
		{
			const int length = string_in(p, end);
			if (length < 0)
			{
				fits = false;
				break;
			}
			env->push_made(reinterpret_cast<const char*>(p), length);
			p += length + 1;
			break;
		}
		case PUSH_FLOAT:
			if (left < 4)
			{
				fits = false;
				break;
			}
			env->push_made(ruv::core::ByteReader(p, 4).f32());
			p += 4;
			break;
		case PUSH_NULL:
			env->push(as_value(static_cast<as_object*>(nullptr)));
			break;
		case PUSH_UNDEFINED:
			env->push(as_value());
			break;
		case PUSH_REGISTER:
			if (left < 1)
			{
				fits = false;
				break;
			}
			push_register(cx, *p++);
			break;
		case PUSH_BOOLEAN:
			if (left < 1)
			{
				fits = false;
				break;
			}
			env->push_made(*p++ != 0);
			break;
		case PUSH_DOUBLE:
		{
			if (left < 8)
			{
				fits = false;
				break;
			}
			// the high half comes first, each half little-endian
			ruv::core::ByteReader halves(p, 8);
			const uint64_t hi = halves.le32();
			const uint64_t bits = (hi << 32) | halves.le32();
			double d;
			std::memcpy(&d, &bits, 8);
			env->push_made(d);
			p += 8;
			break;
		}
		case PUSH_INTEGER:
			if (left < 4)
			{
				fits = false;
				break;
			}
			env->push_made(static_cast<int>(static_cast<int32_t>(ruv::core::ByteReader(p, 4).le32())));
			p += 4;
			break;
		case PUSH_CONSTANT8:
		case PUSH_CONSTANT16:
		{
			const int size = type == PUSH_CONSTANT8 ? 1 : 2;
			if (left < size)
			{
				fits = false;
				break;
			}
			const int index = type == PUSH_CONSTANT8 ? p[0] : read_u16(p);
			p += size;
			push_constant(env, dictionary, index);
			break;
		}
		default:
			break;
		}
		if (!fits)
		{
			log_error("error: push item at %d runs past its record\n", static_cast<int>(p - cx.block->get_bytes()));
			break;
		}
	}
}
} // namespace

void add_stack_actions(action_handler* table)
{
	table[ACTION_ADD] = arithmetic;
	table[ACTION_SUBTRACT] = arithmetic;
	table[ACTION_MULTIPLY] = arithmetic;
	table[ACTION_DIVIDE] = arithmetic;
	table[ACTION_MODULO] = modulo;
	table[ACTION_ADD2] = add2;
	table[ACTION_INCREMENT] = step_by_one;
	table[ACTION_DECREMENT] = step_by_one;
	table[ACTION_EQUALS] = equals;
	table[ACTION_EQUALS2] = equals;
	table[ACTION_STRICT_EQUALS] = equals;
	table[ACTION_LESS] = less;
	table[ACTION_LESS2] = less2_greater;
	table[ACTION_GREATER] = less2_greater;
	table[ACTION_AND] = logical;
	table[ACTION_OR] = logical;
	table[ACTION_NOT] = logical_not;
	table[ACTION_STRING_EQUALS] = string_compare;
	table[ACTION_STRING_LESS] = string_compare;
	table[ACTION_STRING_GREATER] = string_compare;
	table[ACTION_STRING_LENGTH] = string_length;
	table[ACTION_STRING_EXTRACT] = string_extract;
	table[ACTION_STRING_ADD] = string_add;
	table[ACTION_CHAR_TO_ASCII] = char_to_ascii;
	table[ACTION_ASCII_TO_CHAR] = ascii_to_char;
	table[ACTION_TO_INTEGER] = to_integer;
	table[ACTION_TO_NUMBER] = to_number;
	table[ACTION_TO_STRING] = to_string;
	table[ACTION_TYPE_OF] = type_of;
	table[ACTION_RANDOM_NUMBER] = random_number;
	table[ACTION_POP] = pop;
	table[ACTION_PUSH_DUPLICATE] = push_duplicate;
	table[ACTION_STACK_SWAP] = stack_swap;
	table[ACTION_BIT_AND] = bitwise;
	table[ACTION_BIT_OR] = bitwise;
	table[ACTION_BIT_XOR] = bitwise;
	table[ACTION_BIT_LSHIFT] = bitwise;
	table[ACTION_BIT_RSHIFT] = bitwise;
	table[ACTION_BIT_URSHIFT] = unsigned_shift_right;
	table[ACTION_STORE_REGISTER] = store_register;
	table[ACTION_PUSH] = push;
}

} // namespace vqswf
