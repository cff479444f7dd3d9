#include "swf/io/membuf.h"
#include "swf/script/abc_def.h"
#include "swf/script/disasm.h"
#include "tools/writers/AbcWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/AbcTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
const char* const kExceeded = "<disasm error -- length exceeded>\n";

std::string listed(const std::string& record, size_t block = std::string::npos)
{
	SwfLog log;
	const unsigned char* p = reinterpret_cast<const unsigned char*>(record.data());
	if (block == std::string::npos)
		log_disasm(p);
	else
		log_disasm(p, p + block);
	return logText(log);
}

std::string functionHeader(const std::string& name, int flags, const std::vector<std::pair<int, std::string> >& params,
                           int length)
{
	SwfBits b;
	b.str(name).u16(static_cast<unsigned>(params.size())).u8(4).u16(static_cast<unsigned>(flags));
	for (const std::pair<int, std::string>& p : params)
		b.u8(static_cast<unsigned>(p.first)).str(p.second);
	return b.u16(static_cast<unsigned>(length)).bytes();
}
} // namespace

TEST(Disassembler, ListsActionRecordsInEveryOperandFormat)
{
	const std::string push = SwfBits()
	                             .u8(0).str("ab").u8(1).f32(1.5f).u8(4).u8(3).u8(2).u8(3).u8(5).u8(1)
	                             .u8(6).u32(0x40040000).u32(0).u8(7).u32(static_cast<uint32_t>(-5)).u8(8).u8(7)
	                             .u8(9).u16(300).u8(12).u8(2)
	                             .bytes();
	struct Case
	{
		std::string record;
		std::string text;
	} cases[] = {
	    {swfAction(0x07), "stop           \n"},
	    {std::string(1, '\0'), "<end>          \n"},
	    {std::string(1, '\x01'), "<unknown>[0x01]\n"},
	    {swfAction(0xFE, "\x01\xAB"), "<unknown>[0xFE] 0x01 0xAB\n"},
	    {swfAction(0x9A, ""), "get_url2       \n"},
	    {swfAction(0x99, "\xFE\xFF"), "goto            -2\n"},
	    {swfAction(0x81, "\x02\x01"), "goto_frame      258\n"},
	    {swfAction(0x87, "\x03"), "store_register  3\n"},
	    {swfAction(0x83, std::string("url\0tgt\0", 8)), "get_url         \"urltgt\"\n"},
	    {swfAction(0x96, push),
	     "push_data      \n\t\t\"ab\"\n\t\t(float) 1.500000\n\t\treg[3]\n\t\tNULL\n\t\tundef\n\t\tbool(1)\n"
	     "\t\t(double) 2.500000\n\t\t(int) -5\n\t\tdict_lookup[7]\n\t\tdict_lookup_lg[300]\n\t\t\t\tNULL\n"},
	    {swfAction(0x88, SwfBits().u16(2).str("a").str("bc").bytes()), "decl_dict       [2]\n\t\t\"a\"\n\t\t\"bc\"\n"},
	    {swfAction(0x8E, functionHeader("f", 0x101, {{1, "x"}, {2, "y"}}, 9)),
	     "function2      \n\t\tname = 'f', arg_count = 2, reg_count = 4\n\t\t        pg = 1\n\t\t        pp = 0\n"
	     "\t\t        pr = 0\n\t\tss = 0, ps = 0\n\t\tsa = 0, pa = 0\n\t\tst = 0, pt = 1\n"
	     "\t\targ[0] - reg[1] - 'x'\n\t\targ[1] - reg[2] - 'y'\n\t\tfunction length = 9\n"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(listed(c.record), c.text);
		EXPECT_EQ(listed(c.record, c.record.size()), c.text);
	}
}

TEST(Disassembler, RecordsRunningPastTheirBlockOrLengthSayWhereTheyStop)
{
	const std::string e = kExceeded;
	struct Case
	{
		const char* what;
		std::string record;
		size_t block;
		std::string text;
	} cases[] = {
	    {"a header cut by the block", swfAction(0x99, "\x01\x00"), 2, "goto            " + e},
	    {"an operand cut by the block", swfAction(0x99, "\x01\x00"), 4, "goto            " + e},
	    {"a byte operand beyond the record's length", swfAction(0x87, ""), 10, "store_register  " + e},
	    {"raw bytes cut by the block", swfAction(0x9F, "\x01\x02\x03"), 5, "goto_frame_exp  0x01 0x02 " + e},
	    {"a text cut by the block", swfAction(0x8B, "abc"), 5, "set_target      \"ab" + e + "\"\n"},
	    {"a push string beyond the record", swfAction(0x96, std::string("\0abc", 4)), 7,
	     "push_data      \n\t\t\"abc" + e + "\"\n"},
	    {"a push value beyond the record", swfAction(0x96, std::string("\x07\x01\x02", 3)), 6,
	     "push_data      \n\t\t" + e},
	    {"a push list cut by the block", swfAction(0x96, std::string("\x02\x02\x02", 3)), 5,
	     "push_data      \n\t\tNULL\n\t\tNULL\n\t\t" + e},
	    {"a constant-pool string beyond the record", swfAction(0x88, SwfBits().u16(3).u8('a').u8(0).u8('b').bytes()), 8,
	     "decl_dict       [3]\n\t\t\"a\"\n\t\t\"b" + e + "\"\n"},
	    {"a function header beyond the record", swfAction(0x8E, std::string("f\0\x01", 3)), 6,
	     "function2      \n\t\t" + e},
	    {"a parameter beyond the record", swfAction(0x8E, functionHeader("g", 0, {{1, "x"}}, 4).substr(0, 9)), 12,
	     "function2      \n\t\tname = 'g', arg_count = 1, reg_count = 4\n\t\t        pg = 0\n\t\t        pp = 0\n"
	     "\t\t        pr = 0\n\t\tss = 0, ps = 0\n\t\tsa = 0, pa = 0\n\t\tst = 0, pt = 0\n\t\t" +
	         e},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// the record is copied alone, so that a read past the block is caught
		std::string alone = c.record.substr(0, c.block);
		std::vector<unsigned char> bytes(alone.begin(), alone.end());
		SwfLog log;
		log_disasm(bytes.data(), bytes.data() + bytes.size());
		EXPECT_EQ(logText(log), c.text);
	}
}

TEST(Disassembler, ListsByteCodeBodiesWithTheirPoolsAndOperands)
{
	AbcFile f;
	f.ints = {static_cast<uint32_t>(-3)};
	f.uints = {7};
	f.doubles = {1.5};
	const int prop = f.name("prop");
	f.namespaces = {{0x16, 1}};
	f.methods.push_back(AbcMethod());
	f.methods[0].name = 1;
	smart_ptr<abc_def> abc = readAbcBlock(f.bytes());
	const std::string code =
	    abcOp(0x66, {static_cast<uint32_t>(prop)}) + abcOp(0x66, {50}) + abcOp(0x31, {1}) + abcPushByte(200) +
	    abcOp(0x25, {300}) + abcOp(0x2D, {1}) + abcOp(0x2E, {1}) + abcOp(0x2F, {1}) + abcOp(0x2C, {1}) +
	    abcOp(0x41, {2}) + abcOp(0x58, {0}) + abcOp(0x40, {0}) + abcOp(0x5A, {1}) + abcOp(0x62, {5}) +
	    abcOp(0x6C, {2}) + std::string("\x10\xFD\xFF\xFF", 4) + std::string("\x1B\x05\x00\x00\x01\x01\x00\x00\x02\x00\x00", 11) +
	    std::string("\xAF\x01\x20", 3) + abcOp(0x2D, {9}) + abcOp(0x2C, {9}) + abcOp(0x40, {9}) + abcOp(0x31, {9}) +
	    std::string("\xEF\x01\x01\x02\x03\x03", 6) + abcOp(0x4F, {1, 2}) + abcOp(0x32, {1, 2}) +
	    std::string("\x1B\x00\x00\x00\x05\x01\x00\x00\x02", 9);
	SwfLog log;
	testing::internal::CaptureStdout();
	log_disasm_avm2(membuf(code.data(), static_cast<int>(code.size())), abc.get_ptr());
	const std::string names = testing::internal::GetCapturedStdout();
	EXPECT_EQ(names, ":\tgetproperty\n:\tgetproperty\n:\tpushnamespace\n:\tpushbyte\n:\tpushshort\n:\tpushint\n"
	                 ":\tpushuint\n:\tpushdouble\n:\tpushstring\n:\tcall\n:\tnewclass\n:\tnewfunction\n:\tnewcatch\n"
	                 ":\tgetlocal\n:\tgetslot\n:\tjump\n:\tlookupswitch\n:\tpushnull\n:\tpushint\n:\tpushstring\n"
	                 ":\tnewfunction\n:\tpushnamespace\n:\tdebug\n:\tthrow\n:\tcallpropvoid\n:\thasnext2\n"
	                 ":\tlookupswitch\n");
	EXPECT_EQ(logText(log), std::string("\t\tmultiname: prop\n\t\tmultiname: runtime 50\n\t\tnamespace: prop\n"
	                                    "\t\tvalue: 200\n\t\tvalue: 300\n\t\tvalue: -3\n\t\tvalue: 7i\n"
	                                    "\t\tvalue: 1.500000\n\t\tstring: prop\n\t\tcount: 2\n\t\tclass: 0\n"
	                                    "\t\tfunction: prop\n\t\texception: 1\n\t\tregister: 5\n\t\tslot index: 2\n"
	                                    "\t\toffset: -3\n\t\tdefault offset: 5\n\t\toffset 0: 1\n\t\toffset 1: 2\n"
	                                    ":\tunknown opcode 0xAF\n:\tunknown opcode 0x01\n"
	                                    "\t\tvalue: out of range 9\n\t\tstring: out of range 9\n"
	                                    "\t\tfunction: out of range 9\n\t\tnamespace: out of range 9\n"
	                                    "\t\tvalue: 1\n\t\tstring: prop\n\t\tvalue: 2\n\t\tvalue: 3\n"
	                                    "\t\tmultiname: prop\n\t\tcount: 2\n\t\tregister: 1\n\t\tregister: 2\n"
	                                    "\t\tdefault offset: 0\n\t\toffset 0: 1\n\t\t") +
	                            kExceeded);
}

TEST(Disassembler, OperandsPastTheCodeAreNotReadAndTheTableCanBeCleared)
{
	clear_disasm(); // before any listing: nothing to free, nothing written
	struct Case
	{
		std::string code;
		std::string log;
	} cases[] = {
	    {"\x24", std::string("\t\t") + kExceeded},
	    {"\x2C\x80", std::string("\t\t") + kExceeded},
	    {"\x10\x01\x02", std::string("\t\t") + kExceeded},
	    {"\x1B\x01\x02\x03", std::string("\t\tdefault offset: 197121\n\t\t") + kExceeded},
	    // a negative case count lists no offsets
	    {std::string("\x1B\x00\x00\x00\xFF\xFF\xFF\xFF\x0F\x20", 10), "\t\tdefault offset: 0\n"},
	    {"", ""},
	};
	for (const Case& c : cases)
	{
		std::vector<unsigned char> bytes(c.code.begin(), c.code.end());
		// a view of exactly the code, so that a read past it is caught
		membuf code(membuf::READ_ONLY, bytes.data(), static_cast<int>(bytes.size()));
		SwfLog log;
		testing::internal::CaptureStdout();
		log_disasm_avm2(code, nullptr);
		testing::internal::GetCapturedStdout();
		EXPECT_EQ(logText(log), c.log);
		clear_disasm();
	}
}
