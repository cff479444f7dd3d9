// A block is decoded once, the first time it runs, and then run from that
// form; records the decoding could not reach are read from the bytes. Both
// must give what reading every record from the bytes gives, broken records
// included, at the point where a run reaches them.
#include "swf/base/storage_meter.h"
#include "swf/script/action_buffer.h"
#include "swf/script/decoded_actions.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
std::string actionBytes(std::initializer_list<int> values)
{
	std::string out;
	for (int v : values)
		out += static_cast<char>(v);
	return out;
}

// the items of the push records of pushes as one push record
std::string onePush(const SwfAsm& pushes)
{
	const std::string code = pushes.bytes(false);
	std::string items;
	for (size_t pc = 0; pc + 3 <= code.size();)
	{
		const size_t length = static_cast<unsigned char>(code[pc + 1]) | static_cast<unsigned char>(code[pc + 2]) << 8;
		items += code.substr(pc + 3, length);
		pc += 3 + length;
	}
	return SwfAsm().op(0x96, items).bytes(false);
}

// f's body sets r, then ends in a push of an integer whose record runs three
// bytes past the body, into the header of the push after it (whose operands
// read as actions hold no end code)
SwfAsm bodyCutByItsEnd()
{
	SwfAsm body;
	body.pushString("r").pushInt(1).setVariable().raw(actionBytes({0x96, 0x05, 0x00, 0x07, 0x02}));
	SwfAsm a;
	a.defineFunction("f", {}, body);
	a.pushBool(true).pop();
	a.pushInt(0).pushString("f").callFunction().pop();
	a.pushString("s").pushInt(2).setVariable();
	return a;
}

// a jump over a push whose operands hold code, into that code: r = 5, then a
// jump back to the end of the push, where s = 6
SwfAsm jumpIntoOperands()
{
	SwfAsm inner;
	inner.pushString("r").pushInt(5).setVariable().op(0x99, actionBytes({0, 0}));
	SwfAsm a;
	a.op(0x99, actionBytes({4, 0}));
	a.op(0x96, "\x03" + inner.bytes(false));
	a.pushString("s").pushInt(6).setVariable();
	return a;
}

// f reads a pool of its own into the dictionary the block shares, between
// two runs of the same constant pushes
SwfAsm poolReadAgain()
{
	SwfAsm a;
	a.defineFunction("f", {}, SwfAsm().constantPool({"x", "later"}));
	a.constantPool({"r", "first"});
	a.pushInt(0).storeRegister(1).pop();
	a.label("top").pushConst(0).pushConst(1).setVariable();
	a.pushInt(0).pushString("f").callFunction().pop();
	a.pushString("s").pushConst(1).setVariable();
	a.pushRegister(1).op(0x50).storeRegister(1).pushInt(2).op(0x48).ifTrue("top");
	return a;
}

// a push of a thousand empty texts passes the decoding's allowance and is read
// from the bytes; the records after it are decoded
SwfAsm pastTheAllowance()
{
	SwfAsm a;
	a.op(0x96, std::string(2000, '\0'));
	a.pushString("r").pushString("x").setVariable();
	return a;
}
} // namespace

TEST(DecodedActions, BlocksRunAsReadFromTheirBytes)
{
	SwfAsm tailCut;
	tailCut.pushString("r").pushInt(1).setVariable().raw(actionBytes({0x96, 0xFF, 0x00, 0x07}));
	SwfAsm itemCut;
	itemCut.pushString("r").op(0x96, actionBytes({0x07, 0x07, 0, 0, 0, 0x06, 0x01})).setVariable();
	SwfAsm jumpBelow;
	jumpBelow.pushString("r").pushInt(1).setVariable().op(0x99, actionBytes({0x00, 0x80}));
	jumpBelow.pushString("r").pushInt(2).setVariable();
	// every item type in one record, read back into one text
	SwfAsm items;
	items.constantPool({"c"}).pushInt(4).storeRegister(2).pop();
	items.raw(onePush(SwfAsm()
	                      .pushString("r")
	                      .pushString("a")
	                      .pushConst(0)
	                      .op(0x96, actionBytes({0x09, 0, 0}))
	                      .pushRegister(2)
	                      .pushFloat(0.5f)
	                      .pushDouble(-2.25)
	                      .pushInt(-3)
	                      .pushBool(true)
	                      .pushNull()
	                      .pushUndefined()));
	items.op(0x44).op(0x4D).op(0x44).add2();
	for (int i = 0; i < 8; ++i)
		items.op(0x4D).add2();
	items.setVariable();
	SwfAsm unknownItems;
	unknownItems.pushString("r").op(0x96, actionBytes({0x0A, 0x03, 0x02, 0x0B, 0x07, 9, 0, 0, 0})).pop();
	unknownItems.op(0x44).op(0x4D).op(0x44).add2().setVariable();

	struct Case
	{
		const char* name;
		std::string actions;
		const char* r;
		const char* s;
		const char* log;
	} cases[] = {
	    {"a block whose last record runs past it runs its head", tailCut.bytes(false), "1", "undefined",
	     "error: action record at 15 runs past the end of its block"},
	    {"a cut push item ends its push after the items before it", itemCut.bytes(), "7", "undefined",
	     "error: push item at 15 runs past its record"},
	    {"a jump below the block ends the run", jumpBelow.bytes(), "1", "undefined", "this section only runs to"},
	    {"every item type", items.bytes(), "undefinednulltrue-3-2.250.54cca", "undefined", nullptr},
	    {"items of no known type push nothing", unknownItems.bytes(), "nullundefined", "undefined", nullptr},
	    {"a function body cut by its end runs its head", bodyCutByItsEnd().bytes(), "1", "2",
	     "runs past the end of its block"},
	    {"a jump into a push's operands runs the code there", jumpIntoOperands().bytes(), "5", "6", nullptr},
	    {"constants are looked up when pushed", poolReadAgain().bytes(), "first", "later", nullptr},
	    {"a push past the allowance", pastTheAllowance().bytes(), "x", "undefined", nullptr},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ScriptMovie m(c.actions);
		ASSERT_TRUE(m.Root);
		EXPECT_EQ(m.text("r"), c.r);
		EXPECT_EQ(m.text("s"), c.s);
		if (c.log)
			EXPECT_EQ(m.Log.countContaining(c.log), 1);
		else
			EXPECT_EQ(m.Log.countContaining("error"), 0);
	}
}

TEST(DecodedActions, TheDecodedFormStaysWithinAMultipleOfTheBlockAndOutsideScriptMemory)
{
	// items of one byte, and texts of two, cost the most for their size
	struct Case
	{
		const char* name;
		std::string item;
	} cases[] = {{"nulls", std::string(1, '\x02')}, {"empty texts", std::string(2, '\0')}, {"constants", "\x08\x01"}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		std::string code;
		std::string data;
		while (data.size() + c.item.size() <= 0xFFFF)
			data += c.item;
		for (int i = 0; i < 16; ++i)
			code += actionBytes({0x96, static_cast<int>(data.size() & 0xFF), static_cast<int>(data.size() >> 8)}) + data;
		const int length = static_cast<int>(code.size());
		const int64_t storage_before = storage_in_use();
		smart_ptr<decoded_block> block =
		    decode_actions(reinterpret_cast<const unsigned char*>(code.data()), length);
		// no part of the script memory bound, now or after it goes
		EXPECT_EQ(storage_in_use(), storage_before);
		EXPECT_EQ(block->m_records.size(), length);
		const int64_t parsed = static_cast<int64_t>(block->m_items.size()) * sizeof(push_item) +
		                       static_cast<int64_t>(block->m_texts.size()) * sizeof(vq_stringi) +
		                       static_cast<int64_t>(block->m_numbers.size()) * sizeof(double);
		EXPECT_LE(parsed, static_cast<int64_t>(length) * kDecodedItemBytesPerByte);
		EXPECT_LE(parsed + static_cast<int64_t>(length) * sizeof(decoded_record), static_cast<int64_t>(length) * 16);
		EXPECT_GT(block->m_items.size(), 0);
		block = nullptr;
		EXPECT_EQ(storage_in_use(), storage_before);
	}
}

TEST(DecodedActions, ABlockTooLongToDecodeRunsFromItsBytes)
{
	// records of an action code that does nothing, 64 KB each, carry the block past the
	// longest one decoded; r is set before them and s after
	SwfAsm a;
	a.pushString("r").pushInt(1).setVariable();
	const std::string filler = actionBytes({0xF0, 0xFF, 0xFF}) + std::string(0xFFFF, '\0');
	std::string code = a.bytes(false);
	while (code.size() <= static_cast<size_t>(kMaxDecodedLength))
		code += filler;
	SwfAsm b;
	b.pushString("s").pushInt(2).setVariable();
	code += b.bytes();
	smart_ptr<decoded_block> block =
	    decode_actions(reinterpret_cast<const unsigned char*>(code.data()), static_cast<int>(code.size()));
	EXPECT_EQ(block->m_records.size(), 0);
	EXPECT_EQ(block->m_items.size(), 0);
	block = nullptr;

	ScriptMovie m(code);
	ASSERT_TRUE(m.Root);
	EXPECT_EQ(m.text("r"), "1");
	EXPECT_EQ(m.text("s"), "2");
}
