#include "engine/device/CRuvFactory.h"

#include <gtest/gtest.h>

namespace
{

class OtherFactory : public ruv::CRuvFactory
{
};

TEST(RuvFactory, DefaultIsMadeOnFirstNeedAndTheLastConstructedIsInForce)
{
	ruv::CRuvFactory* def = ruv::CRuvFactory::getInstance();
	ASSERT_NE(def, nullptr);
	EXPECT_EQ(ruv::CRuvFactory::getInstance(), def);

	{
		OtherFactory other;
		EXPECT_EQ(ruv::CRuvFactory::getInstance(), &other);
		ruv::CRuvFactory::s_instance = def; // the destructor leaves the registration alone
	}
	EXPECT_EQ(ruv::CRuvFactory::getInstance(), def);
}

} // namespace
