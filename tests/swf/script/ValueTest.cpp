#include "swf/builtins/as_builtins.h"
#include "swf/playback/player.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "swf/script/as_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vqswf;

TEST(ScriptValue, ConvertsEachTypeToTextNumberAndBoolean)
{
	smart_ptr<player> p = new (swf::SMH_DEFAULT) player(nullptr);
	const double nan = std::numeric_limits<double>::quiet_NaN();
	struct Case
	{
		as_value value;
		const char* text;
		double number; // NaN stands for NaN
		bool truth;
	} cases[] = {
	    {as_value(), "undefined", nan, false},
	    {as_value(true), "true", 1, true},
	    {as_value(0.1 + 0.2), "0.3", 0.1 + 0.2, true},
	    {as_value(1e21), "1e+21", 1e21, true},
	    {as_value(3), "3", 3, true},
	    {as_value(nan), "NaN", nan, true},
	    {as_value(""), "", 0, false},
	    {as_value("12abc"), "12abc", 0, true},
	    {as_value(" 12"), " 12", 12, true},
	    {as_value("false"), "false", 0, true},
	    {as_value("0x10"), "0x10", 16, true},
	    {as_value(static_cast<as_object*>(nullptr)), "null", 0, false},
	    {as_value(new (swf::SMH_DEFAULT) as_object(p.get_ptr())), "[object Object]", 0, true},
	};
	for (const Case& c : cases)
	{
		EXPECT_STREQ(c.value.to_string(), c.text);
		if (std::isnan(c.number))
			EXPECT_TRUE(std::isnan(c.value.to_number())) << c.text;
		else
			EXPECT_EQ(c.value.to_number(), c.number) << c.text;
		EXPECT_EQ(c.value.to_bool(), c.truth) << c.text;
	}
	EXPECT_STREQ(as_value(static_cast<as_object*>(nullptr))._typeof(), "null");
	EXPECT_FALSE(as_value(nan).is_number());
	EXPECT_FALSE(as_value(nan) == as_value(nan));
}

TEST(ScriptValue, EqualityTakesTheLeftSidesConversion)
{
	const as_value null_value(static_cast<as_object*>(nullptr));
	struct Case
	{
		as_value left;
		as_value right;
		bool equal;
	} cases[] = {
	    {as_value(1), as_value("1.0"), true},     {as_value("1.0"), as_value(1), false},
	    {as_value("undefined"), as_value(), true}, {as_value(), as_value("undefined"), false},
	    {as_value("abc"), null_value, false},     {null_value, as_value("abc"), true},
	    {as_value(true), as_value("1"), true},    {as_value(1), as_value(true), false},
	    {as_value("a"), as_value("A"), false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.left == c.right, c.equal) << c.left.to_string() << " == " << c.right.to_string();
}

TEST(ScriptValue, CopiesHoldOneReferenceAndFlagsFollowTheSource)
{
	smart_ptr<player> p = new (swf::SMH_DEFAULT) player(nullptr);
	smart_ptr<as_object> object = new (swf::SMH_DEFAULT) as_object(p.get_ptr());
	const int base = object->get_ref_count();
	{
		as_value a(object.get_ptr());
		as_value b(a);
		EXPECT_EQ(object->get_ref_count(), base + 2);
		b = a;
		EXPECT_EQ(object->get_ref_count(), base + 2);
		a.set_flags(as_value::READ_ONLY);
		b = a;
		EXPECT_EQ(b.get_flags(), as_value::READ_ONLY);
		b = as_value();
		EXPECT_EQ(b.get_flags(), 0);
	}
	EXPECT_EQ(object->get_ref_count(), base);
}

TEST(ScriptValue, ObjectAddressFitsItsTextAndUnboundPropertiesReadUndefined)
{
	smart_ptr<player> p = new (swf::SMH_DEFAULT) player(nullptr);
	smart_ptr<as_object> object = new (swf::SMH_DEFAULT) as_object(p.get_ptr());
	char expected[64];
	std::snprintf(expected, sizeof(expected), "0x%p", static_cast<void*>(object.get_ptr()));
	EXPECT_STREQ(as_value(object.get_ptr()).to_xstring(), expected);

	as_value getter;
	getter.set_as_c_function([](const fn_call& fn) { fn.result->set_double(7); });
	const as_value unbound(getter, as_value());
	EXPECT_TRUE(unbound.is_property());
	EXPECT_TRUE(std::isnan(unbound.to_number()));
	as_value copy(unbound);
	EXPECT_TRUE(copy.is_property()); // shares the record
	copy.set_property_target(object.get_ptr());
	as_value read(copy);
	EXPECT_EQ(read.to_number(), 7); // a bound one is read
	const as_value no_getter{as_value(), as_value()};
	as_value bound(no_getter);
	bound.set_property_target(object.get_ptr());
	EXPECT_TRUE(as_value(bound).is_undefined());
}

TEST(ScriptValue, PrimitivesAreInstancesOfTheirNativeConstructors)
{
	as_value number_ctor(as_global_number_ctor), string_ctor(as_global_string_ctor), object_ctor(as_global_object_ctor);
	EXPECT_TRUE(as_value(3).is_instance_of(number_ctor.to_function()));
	EXPECT_FALSE(as_value(3).is_instance_of(string_ctor.to_function()));
	EXPECT_TRUE(as_value("x").is_instance_of(string_ctor.to_function()));
	EXPECT_TRUE(as_value(true).is_instance_of(object_ctor.to_function()));
	EXPECT_FALSE(as_value().is_instance_of(object_ctor.to_function()));
}

TEST(ScriptValue, StringToNumberNeedsTheWholeText)
{
	double n = -1;
	EXPECT_TRUE(string_to_number(&n, "2.5e1"));
	EXPECT_EQ(n, 25);
	EXPECT_FALSE(string_to_number(&n, "3 "));
	EXPECT_EQ(n, 3); // the parsed part is stored all the same
	EXPECT_FALSE(string_to_number(&n, ""));
}
