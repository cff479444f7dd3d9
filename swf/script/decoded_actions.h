#ifndef VQSWF_SCRIPT_DECODED_ACTIONS_H_INCLUDED
#define VQSWF_SCRIPT_DECODED_ACTIONS_H_INCLUDED

// An action block decoded once, the first time it runs: each record's form
// and length, and the items of its pushes parsed, so that the interpreter
// does not read the same headers and items again on every pass. Decoding
// reports nothing: a broken record is reported by the run that reaches it,
// exactly as when it is read from the bytes.

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"

#include <cstdint>

namespace vqswf
{

//! What is known of the record starting at a byte.
enum record_form : uint8_t
{
	//! No record of the block's straight walk starts here (a jump into a
	//! record's operands): it is read from the bytes when it runs.
	RECORD_UNKNOWN = 0,
	RECORD_SHORT,
	//! A long record whose header lies inside the block; its length may still
	//! carry it past the block or the run's range.
	RECORD_LONG,
	//! A long record whose header the block's end cuts.
	RECORD_CUT
};

//! The actions the interpreter's loop performs itself when their operands are
//! plain; every other record goes to its handler.
enum record_op : uint8_t
{
	OP_HANDLER = 0,
	OP_INCREMENT,
	OP_DECREMENT,
	OP_ADD,
	OP_SUBTRACT,
	OP_MULTIPLY,
	OP_DIVIDE,
	OP_LESS,
	OP_GREATER,
	OP_EQUALS,
	//! The same tests where the next record is an If.
	OP_LESS_IF,
	OP_GREATER_IF,
	OP_EQUALS_IF,
	OP_NOT,
	OP_POP,
	OP_PUSH,
	//! A push of one item: a number, a register or a text.
	OP_PUSH_NUMBER,
	OP_PUSH_REGISTER,
	OP_PUSH_TEXT,
	OP_STORE_REGISTER,
	OP_JUMP,
	OP_IF,
	//! A push of one register followed by an Increment or a Decrement, a
	//! StoreRegister followed by a Pop, and a push of one number followed by a
	//! test: the loop may perform the pair in one step. The second record keeps its own op, so that a branch to it, or a
	//! pair the loop does not perform whole, runs it on its own.
	OP_PUSH_REGISTER_INCREMENT,
	OP_PUSH_REGISTER_DECREMENT,
	OP_STORE_REGISTER_POP,
	//! A push of one number followed by a test (OP_LESS or OP_LESS_IF, and so
	//! on): the test may take the number without its being pushed.
	OP_PUSH_NUMBER_LESS,
	OP_PUSH_NUMBER_GREATER,
	OP_PUSH_NUMBER_EQUALS,
	//! A Return: the run ends with the value on top.
	OP_RETURN
};
//! How many ops there are (the interpreter keeps a table of them).
const int kRecordOpCount = OP_RETURN + 1;

//! The record starting at one byte of the block.
struct decoded_record
{
	uint8_t form = RECORD_UNKNOWN;
	//! How the loop performs it (record_op).
	uint8_t op = OP_HANDLER;
	uint16_t length = 0;
	//! A push's first item in decoded_block::m_items; -1 when its items are
	//! read from the bytes. For a Jump or an If (op OP_JUMP, OP_IF): the pc
	//! its branch goes to, the next record's when it has no offset; it may lie
	//! outside the block. For a StoreRegister with operands: its register. For
	//! a CallFunction: its entry in decoded_block::m_callees, or -1.
	int32_t first_item = -1;
};

//! An item that runs past the end of its record: the push logs it at the
//! offset in m_value and stops.
const uint8_t kPushItemCut = 0xFF;
//! An item of a type that has no value: it pushes nothing (every unknown
//! type byte becomes this one, so that none reads as a cut item).
const uint8_t kPushItemNothing = 0xFE;

//! One item of a push record, parsed.
struct push_item
{
	//! The PUSH_* type byte, kPushItemNothing or kPushItemCut.
	uint8_t type = 0;
	//! Whether it is its record's last item.
	bool last = false;
	//! A register number, a constant's index, or a boolean's 0 or 1.
	uint16_t index = 0;
	//! An index into decoded_block::m_texts or m_numbers, or a cut item's
	//! byte offset.
	int32_t value = 0;
};

class as_object;
class as_value;

//! Where a call site last found its name as a plain own member of the target
//! (as_environment::fill_member_cache): the target, the member's entry and
//! the lookup epoch then. It holds nothing: the epoch says whether it stands.
struct member_cache
{
	uint64_t epoch = 0;
	const as_object* target = nullptr;
	const vq_stringi* key = nullptr;
	const as_value* value = nullptr;
};

//! Like the byte code it is made from, the decoded form is no storage of the
//! scripts: the bound on script memory does not count it.
struct decoded_block : public ref_counted
{
	~decoded_block() override;

	//! The length of the bytes decoded.
	int m_length = 0;
	//! One entry per byte of the block; none when it is too long to decode.
	array<decoded_record> m_records;
	array<push_item> m_items;
	//! The texts the pushes push, each hashed once, and their numbers.
	array<vq_stringi> m_texts;
	array<double> m_numbers;
	//! One for each CallFunction record of the walk (its first_item is the
	//! index), while the item allowance lasts; the runs keep them.
	mutable array<member_cache> m_callees;
	//! What the arrays above hold that the storage meter was told of and then
	//! untold; told again as they go.
	int64_t m_uncounted = 0;
};

//! Bytes of parsed push items, texts and call sites' caches a block may hold
//! for each of its own bytes; pushes beyond that are read from the bytes as
//! they run, and calls beyond it look their names up uncached.
const int kDecodedItemBytesPerByte = 8;

//! Longer blocks are not decoded: they run from their bytes, so that the
//! table of records never grows past a bounded size.
const int kMaxDecodedLength = 1 << 24;

//! Walks the block from its start, record after record, up to its end or to
//! the first record that runs past it.
smart_ptr<decoded_block> decode_actions(const unsigned char* code, int length);

} // namespace vqswf

#endif
