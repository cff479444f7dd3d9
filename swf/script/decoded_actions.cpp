#include "swf/script/decoded_actions.h"

#include "engine/core/ruvByteReader.h"
#include "swf/base/storage_meter.h"
#include "swf/script/action_codes.h"
#include "swf/script/action_context.h"

#include <cstring>

namespace vqswf
{

namespace
{
void add_number(decoded_block& block, push_item& item, double number, int64_t& bytes)
{
	item.value = block.m_numbers.size();
	block.m_numbers.push_back(number);
	bytes += sizeof(double);
}

// Parses the items of the push record whose operands are [data, end), as the
// push action reads them, and takes their bytes from allowance; false when
// that would pass it (the record is then read from the bytes when it runs).
bool decode_push_items(decoded_block& block, const unsigned char* code, const unsigned char* data,
                       const unsigned char* end, int64_t& allowance)
{
	const int items_before = block.m_items.size();
	const int texts_before = block.m_texts.size();
	const int numbers_before = block.m_numbers.size();
	int64_t bytes = 0;
	const unsigned char* p = data;
	while (p < end)
	{
		push_item item;
		item.type = *p++;
		const int left = static_cast<int>(end - p);
		bool fits = true;
		switch (item.type)
		{
		case PUSH_STRING:
		{
			const int length = string_in(p, end);
			if (length < 0)
			{
				fits = false;
				break;
			}
			item.value = block.m_texts.size();
			block.m_texts.push_back(vq_stringi(reinterpret_cast<const char*>(p), length));
			// hashed here once: every name pushed carries it to its lookups
			block.m_texts.back().get_hashi();
			bytes += static_cast<int64_t>(sizeof(vq_stringi)) + (length >= 15 ? length + 1 : 0);
			p += length + 1;
			break;
		}
		case PUSH_FLOAT:
			if (left < 4)
			{
				fits = false;
				break;
			}
			add_number(block, item, ruv::core::ByteReader(p, 4).f32(), bytes);
			p += 4;
			break;
		case PUSH_REGISTER:
		case PUSH_BOOLEAN:
		case PUSH_CONSTANT8:
			if (left < 1)
			{
				fits = false;
				break;
			}
			item.index = item.type == PUSH_BOOLEAN ? (*p != 0) : *p;
			++p;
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
			add_number(block, item, d, bytes);
			p += 8;
			break;
		}
		case PUSH_INTEGER:
			if (left < 4)
			{
				fits = false;
				break;
			}
			add_number(block, item, static_cast<int32_t>(ruv::core::ByteReader(p, 4).le32()), bytes);
			p += 4;
			break;
		case PUSH_CONSTANT16:
			if (left < 2)
			{
				fits = false;
				break;
			}
			item.index = static_cast<uint16_t>(read_u16(p));
			p += 2;
			break;
		case PUSH_NULL:
		case PUSH_UNDEFINED:
			break;
		default:
			item.type = kPushItemNothing;
			break;
		}
		if (!fits)
		{
			item.type = kPushItemCut;
			item.value = static_cast<int>(p - code);
		}
		block.m_items.push_back(item);
		bytes += sizeof(push_item);
		if (bytes > allowance)
		{
			block.m_items.resize(items_before);
			block.m_texts.resize(texts_before);
			block.m_numbers.resize(numbers_before);
			return false;
		}
		if (!fits)
			break;
	}
	if (block.m_items.size() > items_before)
		block.m_items.back().last = true;
	allowance -= bytes;
	return true;
}
// The loop's own form of a short action, by its code.
uint8_t short_record_op(int code)
{
	switch (code)
	{
	case ACTION_INCREMENT:
		return OP_INCREMENT;
	case ACTION_DECREMENT:
		return OP_DECREMENT;
	case ACTION_ADD:
	case ACTION_ADD2:
		return OP_ADD;
	case ACTION_SUBTRACT:
		return OP_SUBTRACT;
	case ACTION_MULTIPLY:
		return OP_MULTIPLY;
	case ACTION_DIVIDE:
		return OP_DIVIDE;
	case ACTION_LESS:
	case ACTION_LESS2:
		return OP_LESS;
	case ACTION_GREATER:
		return OP_GREATER;
	case ACTION_EQUALS:
	case ACTION_EQUALS2:
	case ACTION_STRICT_EQUALS:
		return OP_EQUALS;
	case ACTION_NOT:
		return OP_NOT;
	case ACTION_POP:
		return OP_POP;
	case ACTION_RETURN:
		return OP_RETURN;
	default:
		return OP_HANDLER;
	}
}

// A push of a single item the loop makes without the item walk.
uint8_t single_push_op(const push_item& item)
{
	if (!item.last)
		return OP_PUSH;
	switch (item.type)
	{
	case PUSH_FLOAT:
	case PUSH_DOUBLE:
	case PUSH_INTEGER:
		return OP_PUSH_NUMBER;
	case PUSH_REGISTER:
		return OP_PUSH_REGISTER;
	case PUSH_STRING:
		return OP_PUSH_TEXT;
	default:
		return OP_PUSH;
	}
}

// The op of a record whose next record (op next_op) the loop may perform with it.
void pair_op(decoded_record& first, uint8_t next_op)
{
	if (first.op == OP_PUSH_REGISTER && next_op == OP_INCREMENT)
		first.op = OP_PUSH_REGISTER_INCREMENT;
	else if (first.op == OP_PUSH_REGISTER && next_op == OP_DECREMENT)
		first.op = OP_PUSH_REGISTER_DECREMENT;
	else if (first.op == OP_STORE_REGISTER && next_op == OP_POP)
		first.op = OP_STORE_REGISTER_POP;
	// the If after the test, if any, makes it a test-then-If later: both forms are taken
	else if (first.op == OP_PUSH_NUMBER && next_op == OP_LESS)
		first.op = OP_PUSH_NUMBER_LESS;
	else if (first.op == OP_PUSH_NUMBER && next_op == OP_GREATER)
		first.op = OP_PUSH_NUMBER_GREATER;
	else if (first.op == OP_PUSH_NUMBER && next_op == OP_EQUALS)
		first.op = OP_PUSH_NUMBER_EQUALS;
}

// A test just before an If: the loop may decide the branch with it.
uint8_t test_then_if_op(uint8_t op)
{
	if (op == OP_LESS)
		return OP_LESS_IF;
	if (op == OP_GREATER)
		return OP_GREATER_IF;
	return op == OP_EQUALS ? static_cast<uint8_t>(OP_EQUALS_IF) : op;
}
} // namespace

decoded_block::~decoded_block() { storage_changed(m_uncounted); }

smart_ptr<decoded_block> decode_actions(const unsigned char* code, int length)
{
	// the script memory bound must stop the same scripts whether or not their
	// code has been decoded
	const int64_t storage_before = storage_in_use();
	smart_ptr<decoded_block> block = new (swf::SMH_DEFAULT) decoded_block();
	block->m_length = length;
	if (length > kMaxDecodedLength)
		return block;
	block->m_records.reserve(length);
	block->m_records.resize(length);
	int64_t allowance = static_cast<int64_t>(length) * kDecodedItemBytesPerByte;
	int pc = 0;
	// the record before pc in the walk, for the pairs the loop performs together
	int previous_pc = -1;
	while (pc < length)
	{
		decoded_record& record = block->m_records[pc];
		if (code[pc] < ACTION_FIRST_LONG)
		{
			record.form = RECORD_SHORT;
			record.op = short_record_op(code[pc]);
			if (code[pc] == ACTION_CALL_FUNCTION && allowance >= static_cast<int64_t>(sizeof(member_cache)))
			{
				record.first_item = block->m_callees.size();
				block->m_callees.push_back(member_cache());
				allowance -= sizeof(member_cache);
			}
			if (previous_pc >= 0)
				pair_op(block->m_records[previous_pc], record.op);
			previous_pc = pc;
			++pc;
			continue;
		}
		previous_pc = pc;
		if (pc + 3 > length)
		{
			record.form = RECORD_CUT;
			break;
		}
		record.form = RECORD_LONG;
		record.length = static_cast<uint16_t>(read_u16(code + pc + 1));
		const int next_pc = pc + 3 + record.length;
		if (next_pc > length)
			break;
		if (code[pc] == ACTION_PUSH && record.length > 0)
		{
			const int items_before = block->m_items.size();
			if (decode_push_items(*block, code, code + pc + 3, code + next_pc, allowance))
			{
				record.first_item = items_before;
				record.op = single_push_op(block->m_items[items_before]);
			}
		}
		else if (code[pc] == ACTION_STORE_REGISTER && record.length > 0)
		{
			record.op = OP_STORE_REGISTER;
			record.first_item = code[pc + 3];
		}
		else if (code[pc] == ACTION_JUMP || code[pc] == ACTION_IF)
		{
			record.op = code[pc] == ACTION_JUMP ? OP_JUMP : OP_IF;
			// an offset takes the branch from the next record; a short record takes none
			record.first_item = record.length >= 2 ? next_pc + read_s16(code + pc + 3) : next_pc;
		}
		if (code[pc] == ACTION_IF)
		{
			if (pc > 0 && block->m_records[pc - 1].form == RECORD_SHORT)
				block->m_records[pc - 1].op = test_then_if_op(block->m_records[pc - 1].op);
		}
		pc = next_pc;
	}
	block->m_uncounted = storage_in_use() - storage_before;
	storage_changed(-block->m_uncounted);
	return block;
}

} // namespace vqswf
