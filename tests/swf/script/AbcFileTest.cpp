#include "swf/script/abc_def.h"
#include "swf/script/as_3_function.h"
#include "tools/writers/AbcWriter.h"
#include "tests/swf/support/AbcTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vqswf;
using namespace kvtest;

namespace
{
const std::string kVersion("\x10\x00\x2e\x00", 4);
// method, metadata, class, script and body counts of 0
const std::string kNoRecords(5, '\0');

std::string bytes(std::initializer_list<int> list)
{
	std::string out;
	for (int b : list)
		out += static_cast<char>(b);
	return out;
}

// a file whose constant pool is given as bytes, followed by the records
std::string withPool(const std::string& pool, const std::string& records = kNoRecords)
{
	return kVersion + pool + records;
}

// one method record of no parameters named by string index name
std::string plainMethod(int name) { return bytes({0, 0, name, 0}); }
} // namespace

TEST(AbcFile, ReadVu30DecodesEveryLengthAndStopsAtTheEnd)
{
	struct Case
	{
		std::string in;
		int value;
		int length;
	} cases[] = {
	    {bytes({0x7F}), 127, 1},
	    {bytes({0x80, 0x01}), 128, 2},
	    {bytes({0xFF, 0xFF, 0x03}), 0xFFFF, 3},
	    {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), -1, 5},
	    // the fifth byte gives only its low four bits and never continues
	    {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), -1, 5},
	    {bytes({0x80, 0x80, 0x80, 0x80, 0x08}), INT32_MIN, 5},
	};
	for (const Case& c : cases)
	{
		const uint8_t* p = reinterpret_cast<const uint8_t*>(c.in.data());
		int value = 0;
		EXPECT_EQ(read_vu30(value, p), c.length);
		EXPECT_EQ(value, c.value);
		EXPECT_EQ(read_vu30(value, p, p + c.in.size()), c.length);
		EXPECT_EQ(value, c.value);
		// one byte short of its end: nothing is read
		value = 7;
		EXPECT_EQ(read_vu30(value, p, p + c.in.size() - 1), 0);
		EXPECT_EQ(value, 0);
	}
}

TEST(AbcFile, ConstantPoolEntriesAndWhereTheNextRecordStarts)
{
	struct Case
	{
		const char* what;
		std::string pool;
		std::function<void(const abc_def&)> check;
	} cases[] = {
	    {"every count 0 reads seven bytes", std::string(7, '\0'),
	     [](const abc_def& a) {
		     EXPECT_EQ(a.m_integer.size() + a.m_uinteger.size() + a.m_double.size() + a.m_string.size() +
		                   a.m_namespace.size() + a.m_ns_set.size() + a.m_multiname.size(),
		               0);
	     }},
	    {"every count 1 gives entry 0 only", std::string(7, '\x01'),
	     [](const abc_def& a) {
		     EXPECT_EQ(a.m_integer.size(), 1);
		     EXPECT_EQ(a.m_integer[0], 0);
		     EXPECT_EQ(a.m_double.size(), 1);
		     EXPECT_EQ(a.m_string.size(), 1);
		     EXPECT_EQ(a.m_string[0], "");
		     EXPECT_EQ(a.m_multiname.size(), 1);
		     EXPECT_EQ(a.m_multiname[0].m_kind, 0);
		     EXPECT_EQ(a.m_ns_set[0].size(), 0);
	     }},
	    {"integers are not sign-extended from short forms",
	     bytes({4, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0,
	            0, 0, 0}),
	     [](const abc_def& a) {
		     ASSERT_EQ(a.m_integer.size(), 4);
		     EXPECT_EQ(a.m_integer[1], -1);
		     EXPECT_EQ(a.m_integer[2], 127);
		     EXPECT_EQ(a.m_integer[3], -1);
		     ASSERT_EQ(a.m_uinteger.size(), 2);
		     EXPECT_EQ(a.m_uinteger[1], 0xFFFFFFFFu);
	     }},
	    {"a double is eight little-endian bytes",
	     bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0}),
	     [](const abc_def& a) {
		     ASSERT_EQ(a.m_double.size(), 2);
		     EXPECT_EQ(a.m_double[1], 1.5);
	     }},
	    {"zero bytes of a string are dropped, its whole length consumed",
	     bytes({0, 0, 0, 3, 3, 'a', 0, 'b', 2, 'c', 'd', 0, 0, 0}),
	     [](const abc_def& a) {
		     ASSERT_EQ(a.m_string.size(), 3);
		     EXPECT_EQ(a.m_string[1], "ab");
		     EXPECT_EQ(a.m_string[2], "cd");
	     }},
	    {"namespaces and namespace sets",
	     bytes({0, 0, 0, 0, 2, 0x16, 5, 3, 2, 1, 4, 0, 0}),
	     [](const abc_def& a) {
		     ASSERT_EQ(a.m_namespace.size(), 2);
		     EXPECT_EQ(a.m_namespace[1].m_kind, 0x16);
		     EXPECT_EQ(a.m_namespace[1].m_name, 5);
		     ASSERT_EQ(a.m_ns_set.size(), 3);
		     ASSERT_EQ(a.m_ns_set[1].size(), 2);
		     EXPECT_EQ(a.m_ns_set[1][1], 4);
		     EXPECT_EQ(a.m_ns_set[2].size(), 0);
	     }},
	    {"multiname kinds carry their fields",
	     bytes({0, 0, 0, 0, 0, 0, 7, 0x09, 3, 2, 0x07, 4, 5, 0x0F, 4, 0x11, 0x1B, 6, 0x42}),
	     [](const abc_def& a) {
		     ASSERT_EQ(a.m_multiname.size(), 7);
		     EXPECT_EQ(a.m_multiname[1].m_name, 3);
		     EXPECT_EQ(a.m_multiname[1].m_ns_set, 2);
		     EXPECT_EQ(a.m_multiname[2].m_ns, 4);
		     EXPECT_EQ(a.m_multiname[2].m_name, 5);
		     EXPECT_EQ(a.m_multiname[3].m_name, 4);
		     EXPECT_EQ(a.m_multiname[3].m_ns + a.m_multiname[3].m_ns_set, 0);
		     EXPECT_EQ(a.m_multiname[4].m_kind, 0x11);
		     EXPECT_EQ(a.m_multiname[5].m_ns_set, 6);
		     // an unknown kind carries nothing and is kept as read
		     EXPECT_EQ(a.m_multiname[6].m_kind, 0x42);
	     }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// a method named by string 0 after the pool shows where the pool ended
		smart_ptr<abc_def> abc = readAbcBlock(withPool(c.pool, bytes({1}) + plainMethod(0) + std::string(4, '\0')));
		c.check(*abc);
		EXPECT_EQ(abc->m_method.size(), 1);
	}
}

TEST(AbcFile, RecordsReadTheirOptionalPartsAndTheNextStartsRightAfter)
{
	AbcFile f;
	f.strings = {"a", "b", "c", "second"};
	AbcMethod m;
	m.param_types = {1, 2};
	m.return_type = 3;
	m.name = 1;
	m.flags = 0x88;
	m.options = {{1, 3}, {2, 0x0C}};
	m.param_names = {2, 3};
	f.methods.push_back(m);
	AbcMethod second;
	second.name = 4;
	f.methods.push_back(second);
	f.metadata.push_back({1, {{2, 3}, {3, 1}}});
	AbcInstance plain;
	plain.name = 2;
	plain.iinit = 1;
	plain.interfaces = {5, 6};
	AbcTrait slot;
	slot.name = 1;
	slot.kind = 0;
	slot.slot_id = 2;
	slot.index = 3;
	AbcTrait with_value = slot;
	with_value.vindex = 3;
	with_value.vkind = 0x03;
	AbcTrait method_with_meta;
	method_with_meta.name = 2;
	method_with_meta.kind = 1;
	method_with_meta.attr = 4; // byte 0x41
	method_with_meta.slot_id = 7;
	method_with_meta.index = 1;
	method_with_meta.metadata = {0, 0};
	AbcTrait later_kind;
	later_kind.name = 3;
	later_kind.kind = 9;
	plain.traits = {slot, with_value, method_with_meta, later_kind};
	AbcInstance protected_ns;
	protected_ns.flags = 0x08 | 0x01;
	protected_ns.protected_ns = 4;
	f.instances = {plain, protected_ns};
	AbcTrait cls;
	cls.name = 1;
	cls.kind = 4;
	cls.index = 1;
	f.classes = {{0, {cls}}, {1, {}}};
	f.scripts = {{1, {}}};
	AbcBody body;
	body.method = 1;
	body.max_stack = 3;
	body.local_count = 2;
	body.init_scope_depth = 4;
	body.max_scope_depth = 5;
	body.code = bytes({0xD0, 0x30, 0x47});
	body.exceptions = {{1, 2, 3, 4, 5}};
	body.traits = {slot};
	f.bodies.push_back(body);

	smart_ptr<abc_def> abc = readAbcBlock(f.bytes());
	ASSERT_EQ(abc->m_method.size(), 2);
	const as_3_function& m0 = *abc->m_method[0];
	ASSERT_EQ(m0.m_param_type.size(), 2);
	EXPECT_EQ(m0.m_param_type[1], 2);
	EXPECT_EQ(m0.m_return_type, 3);
	EXPECT_EQ(m0.m_flags, 0x88);
	ASSERT_EQ(m0.m_options.size(), 2);
	EXPECT_EQ(m0.m_options[1].m_value, 2);
	EXPECT_EQ(m0.m_options[1].m_kind, 0x0C);
	EXPECT_EQ(abc->m_method[1]->m_name, 4); // starts after the parameter names
	EXPECT_EQ(abc->m_metadata.size(), 1);

	ASSERT_EQ(abc->m_instance.size(), 2);
	const instance_info& i0 = *abc->m_instance[0];
	EXPECT_EQ(i0.m_name, 2);
	EXPECT_EQ(i0.m_protected_ns, 0);
	ASSERT_EQ(i0.m_interface.size(), 2);
	EXPECT_EQ(i0.m_interface[1], 6);
	EXPECT_EQ(i0.m_iinit, 1);
	ASSERT_EQ(i0.m_trait.size(), 4);
	EXPECT_EQ(i0.m_trait[0]->m_vindex, 0);
	EXPECT_EQ(i0.m_trait[0]->m_vkind, 0);
	EXPECT_EQ(i0.m_trait[1]->m_vindex, 3);
	EXPECT_EQ(i0.m_trait[1]->m_vkind, 3);
	EXPECT_EQ(i0.m_trait[2]->m_kind, 1);
	EXPECT_EQ(i0.m_trait[2]->m_attr, 4);
	EXPECT_EQ(i0.m_trait[2]->m_slot_id, 7);
	EXPECT_EQ(i0.m_trait[2]->m_index, 1);
	EXPECT_EQ(i0.m_trait[2]->m_metadata.size(), 2);
	EXPECT_EQ(i0.m_trait[3]->m_kind, 9);
	EXPECT_EQ(abc->m_instance[1]->m_flags, 0x09);
	EXPECT_EQ(abc->m_instance[1]->m_protected_ns, 4);

	ASSERT_EQ(abc->m_class.size(), 2);
	ASSERT_EQ(abc->m_class[0]->m_trait.size(), 1);
	EXPECT_EQ(abc->m_class[0]->m_trait[0]->m_kind, 4);
	EXPECT_EQ(abc->m_class[1]->m_cinit, 1);
	ASSERT_EQ(abc->m_script.size(), 1);
	EXPECT_EQ(abc->m_script[0]->m_init, 1);

	const as_3_function& m1 = *abc->m_method[1];
	EXPECT_EQ(m1.m_max_stack, 3);
	EXPECT_EQ(m1.m_local_count, 2);
	EXPECT_EQ(m1.m_init_scope_depth, 4);
	EXPECT_EQ(m1.m_max_scope_depth, 5);
	ASSERT_EQ(m1.m_code.size(), 3);
	EXPECT_EQ(std::memcmp(m1.m_code.data(), "\xD0\x30\x47", 3), 0);
	ASSERT_EQ(m1.m_exception.size(), 1);
	EXPECT_EQ(m1.m_exception[0]->m_target, 3);
	EXPECT_EQ(m1.m_exception[0]->m_var_name, 5);
	EXPECT_EQ(m1.m_trait.size(), 1);
	EXPECT_EQ(m0.m_code.size(), 0); // a method without a body

	// the constructor is the first class's initialiser, whatever the name
	EXPECT_EQ(abc->get_class_constructor("Anything"), abc->m_method[1].get_ptr());
	EXPECT_EQ(abc->find_instance("Anything"), abc->m_instance[0].get_ptr());
}

TEST(AbcFile, ClassConstructorIsNullWithoutClassesOrWithABadInitialiser)
{
	EXPECT_EQ(readAbcBlock(AbcFile().bytes())->get_class_constructor("Main"), nullptr);
	AbcFile f;
	f.method("\x47");
	AbcInstance in;
	in.iinit = 5;
	f.instances.push_back(in);
	smart_ptr<abc_def> abc = readAbcBlock(f.bytes());
	ASSERT_EQ(abc->m_instance.size(), 1);
	EXPECT_EQ(abc->get_class_constructor("Main"), nullptr);
}

TEST(AbcFile, CutFilesKeepWhatWasReadWhole)
{
	AbcFile f;
	f.ints = {1, 2, 3};
	f.doubles = {0.5};
	f.strings = {"first", "second", "third"};
	f.namespaces = {{0x16, 1}};
	f.ns_sets = {{1}};
	f.name("x");
	f.method(abcPushByte(1) + abcOp(0x47));
	AbcInstance in;
	in.traits.resize(2);
	f.instances.push_back(in);
	f.scripts.push_back({});
	const std::string whole = f.bytes();
	size_t last_strings = 0;
	for (size_t cut = 0; cut <= whole.size(); ++cut)
	{
		SwfLog log;
		smart_ptr<abc_def> abc = readAbcBlock(whole.substr(0, cut));
		EXPECT_EQ(log.countContaining("byte-code block ends before its tables"), cut < whole.size() ? 1 : 0);
		// pools only ever hold entries that were there whole
		ASSERT_LE(abc->m_string.size(), 5);
		ASSERT_GE(static_cast<size_t>(abc->m_string.size()), last_strings);
		last_strings = abc->m_string.size();
		for (int i = 1; i < abc->m_string.size(); ++i)
			EXPECT_EQ(abc->m_string[i], f.strings[i - 1].c_str()) << "cut at " << cut;
		for (int i = 0; i < abc->m_instance.size(); ++i)
			EXPECT_EQ(abc->m_instance[i]->m_trait.size(), 2);
		if (abc->m_method.size() == 1)
		{
			EXPECT_LE(abc->m_method[0]->m_code.size(), 3);
		}
	}
	smart_ptr<abc_def> abc = readAbcBlock(whole);
	EXPECT_EQ(abc->m_method[0]->m_code.size(), 3);
	EXPECT_EQ(abc->m_script.size(), 1);
}

TEST(AbcFile, OversizedCountsIndexesAndLengthsStayInsideTheTag)
{
	const std::string huge = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}); // 2^31 - 1
	const std::string negative = bytes({0x80, 0x80, 0x80, 0x80, 0x08}); // 2^31
	// a pool count far beyond the entries: what is there is read
	smart_ptr<abc_def> abc = readAbcBlock(kVersion + huge + bytes({5, 6}));
	ASSERT_EQ(abc->m_integer.size(), 3);
	EXPECT_LT(abc->m_integer.capacity(), 64);
	EXPECT_EQ(abc->m_integer[2], 6);
	EXPECT_EQ(abc->m_string.size(), 0);

	// counts of 2^31 and more are no elements, and the reading goes on
	abc = readAbcBlock(withPool(negative + std::string(6, '\0'), bytes({1}) + plainMethod(0) + std::string(4, '\0')));
	EXPECT_EQ(abc->m_integer.size(), 0);
	EXPECT_EQ(abc->m_method.size(), 1);

	// a string, a method, trait and metadata count past the tag
	for (const std::string& block :
	     {withPool(bytes({0, 0, 0, 2}) + huge + std::string("abc")),
	      withPool(std::string(7, '\0'), huge + plainMethod(0)),
	      withPool(std::string(7, '\0'), bytes({0}) + huge + bytes({1, 1, 2})),
	      withPool(std::string(7, '\0'), bytes({0, 0, 1, 1, 0, 0, 0, 0}) + huge + bytes({1, 0, 0, 0, 0}))})
	{
		abc = readAbcBlock(block);
		EXPECT_LE(abc->m_string.size(), 1);
		EXPECT_LE(abc->m_method.size(), 1);
		EXPECT_LE(abc->m_metadata.size(), 1);
		for (int i = 0; i < abc->m_instance.size(); ++i)
			EXPECT_LE(abc->m_instance[i]->m_trait.size(), 1);
	}

	// a body of a method the file does not have is consumed and dropped; a
	// code length past the tag keeps the code that is there
	AbcFile f;
	f.method(abcOp(0x47));
	AbcBody stray;
	stray.method = 9;
	stray.code = abcPushByte(3);
	f.bodies.insert(f.bodies.begin(), stray);
	AbcBody negative_index = stray;
	negative_index.method = -1;
	f.bodies.insert(f.bodies.begin(), negative_index);
	abc = readAbcBlock(f.bytes());
	ASSERT_EQ(abc->m_method.size(), 1);
	ASSERT_EQ(abc->m_method[0]->m_code.size(), 1);
	EXPECT_EQ(static_cast<const uint8_t*>(abc->m_method[0]->m_code.data())[0], 0x47);

	f.bodies = {f.bodies.back()};
	f.bodies[0].code_length_override = 0x7FFFFFFF;
	abc = readAbcBlock(f.bytes());
	ASSERT_EQ(abc->m_method.size(), 1);
	EXPECT_EQ(abc->m_method[0]->m_code.size(), 3); // the opcode and the two empty lists
}

TEST(AbcFile, FunctionsHoldTheirFileWeaklySoTheFileIsFreed)
{
	AbcFile f;
	f.method(abcOp(0x47));
	smart_ptr<abc_def> abc = readAbcBlock(f.bytes());
	weak_ptr<abc_def> file = abc.get_ptr();
	smart_ptr<as_3_function> method = abc->m_method[0];
	abc = nullptr;
	EXPECT_EQ(file.get_ptr(), nullptr);
	EXPECT_EQ(method->m_abc.get_ptr(), nullptr);
	// a function that outlived its file runs nothing
	as_value result(5);
	fn_call call(&result, nullptr, nullptr, nullptr, 0, 0);
	(*method)(call);
	EXPECT_EQ(result.to_number(), 5);
}
