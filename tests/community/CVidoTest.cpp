#include "community/CVido.h"

#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/StringManager.h"
#include "community/screens/VidoStateChat.h"
#include "community/screens/VidoStateChatInvitation.h"
#include "community/screens/VidoStateDisconnect.h"
#include "tests/community/support/TestScreen.h"
#include "tests/community/support/VidoRootTest.h"

#include <memory>
#include <string>

using kvtest::TestScreen;

namespace
{

class Root : public kvtest::VidoRootTest
{
};

} // namespace

TEST_F(Root, TheFirstFrameLoadsEverythingAndShowsTheLoginScreen)
{
	EXPECT_EQ(R->GetGraphics(), nullptr) << "nothing is loaded before the first frame";
	EXPECT_EQ(R->GetFont(0), nullptr);
	EXPECT_EQ(R->GetResourceManager(), nullptr);
	EXPECT_EQ(R->Update(), 0);
	EXPECT_NE(R->GetResourceManager(), nullptr);
	ASSERT_NE(R->GetCurState(), nullptr);
	EXPECT_EQ(R->GetCurState()->State(), VidoState::STATE_LOGIN);
	EXPECT_EQ(R->GetTopIndex(), 1);
	for (int i = 0; i < CVido::FONT_COUNT; ++i)
	{
		ASSERT_NE(R->GetFont(i), nullptr);
		EXPECT_EQ(R->GetFont(i)->GetSprite()->GetFModules(0), kvtest::kVidoGlyphCount) << i;
	}
	EXPECT_EQ(R->GetFont(0)->GetCharSpacing(), -2);
	EXPECT_EQ(R->GetFont(7)->GetCharSpacing(), -4);
	EXPECT_EQ(R->GetFont(11)->GetCharSpacing(), -3);
	EXPECT_EQ(R->GetFont(13)->GetImage(), R->GetFont(0)->GetImage()) << "one font image for all";
	ASSERT_NE(R->GetASprite(0), nullptr);
	EXPECT_EQ(R->GetASprite(0)->GetFrameWidth(8), 60);
	EXPECT_EQ(R->GetASprite(1)->GetFrameCount(), 84);
	EXPECT_EQ(R->GetImageCount(), 3);
	EXPECT_NE(R->GetImageByName("menu.gtx"), nullptr);
	EXPECT_NE(R->GetImageByName("flag.gtx"), nullptr);
	EXPECT_NE(R->GetImageByName("font.gtx"), nullptr);
	EXPECT_STREQ(vido::GetString(0, -1), "DE 0") << "the German strings of language 2";
	EXPECT_STREQ(vido::GetString(5, 0), "EN 5");
	EXPECT_EQ(R->getLang(), 1);
	// painted: the login page's frames and the back button's picture (frame 8 of
	// "menu"); the go item is hidden under the forgotten-password button
	EXPECT_EQ(ui(5, 5), colour(kvtest::vidoMenuColour(108)));
	EXPECT_EQ(ui(12 + 3, 251 + 3), colour(kvtest::vidoMenuColour(8)));
	EXPECT_EQ(ui(406 + 3, 251 + 3), colour(kvtest::vidoMenuColour(29)));
}

TEST_F(Root, TheStagedLoaderEndsOnTheLoginScreen)
{
	int calls = 0;
	while (R->Loading() == 0 && calls < 100)
		++calls;
	EXPECT_EQ(calls, 23);
	EXPECT_EQ(g_loadingState, 0);
	ASSERT_NE(R->GetCurState(), nullptr);
	EXPECT_EQ(R->GetCurState()->State(), VidoState::STATE_LOGIN);
	EXPECT_NE(R->GetFont(13), nullptr);
	EXPECT_NE(R->GetASprite(1), nullptr);
	EXPECT_STREQ(vido::GetString(7, -1), "DE 7");
}

TEST_F(Root, StackHoldsNineteenScreensAndDeletesPoppedOnesAtTheNextFrame)
{
	R->Update();
	EXPECT_EQ(R->GetTopIndex(), 1);
	bool deleted[20] = {};
	for (int i = 2; i <= 19; ++i)
		ASSERT_TRUE(R->PushVidoState(new TestScreen(R.get(), 3, &deleted[i]))) << i;
	testing::internal::CaptureStdout();
	bool extraDeleted = false;
	TestScreen* extra = new TestScreen(R.get(), 3, &extraDeleted);
	EXPECT_FALSE(R->PushVidoState(extra));
	EXPECT_NE(testing::internal::GetCapturedStdout().find("Too more game state! Push failed!\n"), std::string::npos);
	delete extra;

	auto* below = static_cast<TestScreen*>(R->GetStackSlot(18));
	ASSERT_TRUE(R->PopVidoState(true));
	EXPECT_FALSE(deleted[19]) << "still in memory until the next frame";
	EXPECT_EQ(below->Switches, 1);
	EXPECT_GE(below->Cancels, 1);
	ASSERT_TRUE(R->PopVidoState(false));
	EXPECT_EQ(R->GetCurState(), R->GetStackSlot(17));
	// a push into the slot of a popped screen keeps that screen for the deletion
	bool pushedDeleted = false;
	auto* pushed = new TestScreen(R.get(), 3, &pushedDeleted);
	ASSERT_TRUE(R->PushVidoState(pushed));
	R->Update();
	EXPECT_TRUE(deleted[18]);
	EXPECT_TRUE(deleted[19]);
	EXPECT_FALSE(pushedDeleted);
	EXPECT_EQ(pushed->Updates, 1);
	EXPECT_EQ(pushed->Events, 1);
	EXPECT_EQ(pushed->Paints, 1);

	// popping everything: the next frame ends the UI without painting
	while (R->PopVidoState(false))
	{
	}
	EXPECT_FALSE(R->PopVidoState(false)) << "nothing left to pop";
	EXPECT_EQ(R->GetCurState(), nullptr);
	EXPECT_EQ(R->Update(), 1);
	EXPECT_TRUE(pushedDeleted);
	EXPECT_EQ(R->Update(), 1);
}

TEST_F(Root, PendingScreensWaitForTheRightTop)
{
	R->Update();
	auto* busy = new TestScreen(R.get(), 3, nullptr, true);
	ASSERT_TRUE(R->PushVidoState(busy));
	auto* invitation = new VidoStateChatInvitation(R.get(), busy);
	invitation->PushInvitation("room@conference.test.local", "bob", "come", "bob@test.local");
	R->SetPendingInvitation(invitation);
	R->Update();
	EXPECT_EQ(R->GetCurState(), busy) << "not over a screen waiting for a reply";
	busy->Busy = false;
	R->Update();
	EXPECT_EQ(R->GetCurState(), invitation);
	EXPECT_EQ(invitation->GetLastState(), busy);
	R->Update();
	EXPECT_EQ(R->GetTopIndex(), 3) << "not over itself";

	// a disconnect screen goes over the invitation screen, and nothing over it
	R->SetPendingDisconnect(new VidoStateDisconnect(R.get(), invitation));
	R->Update();
	ASSERT_EQ(R->GetCurState()->State(), VidoState::STATE_DISCONNECT);
	EXPECT_EQ(invitation->GetLastState(), busy) << "the invitation screen paints what is under it, not what is over it";
	EXPECT_EQ(R->GetPendingDisconnect(), nullptr);
	R->SetPendingDisconnect(new VidoStateDisconnect(R.get(), R->GetCurState()));
	R->Update();
	EXPECT_EQ(R->GetTopIndex(), 4) << "no disconnect screen over another";
	EXPECT_NE(R->GetPendingDisconnect(), nullptr);

	// a pending invitation screen under another screen is not pushed twice
	EXPECT_EQ(R->GetPendingInvitation(), invitation);
	ASSERT_TRUE(R->PopVidoState(false));
	ASSERT_TRUE(R->PushVidoState(new TestScreen(R.get(), 3)));
	R->Update();
	int copies = 0;
	for (int slot = 0; slot < CVido::STACK_SLOTS; ++slot)
		copies += R->GetStackSlot(slot) == invitation;
	EXPECT_EQ(copies, 1);
}

TEST_F(Root, PoppingToTheChatScreenDefersTheDeletion)
{
	R->Update();
	EXPECT_EQ(R->PopToStateChat(), 0) << "no chat screen";
	ASSERT_TRUE(R->PushVidoState(new VidoStateChat(R.get(), nullptr)));
	bool aDeleted = false, bDeleted = false;
	ASSERT_TRUE(R->PushVidoState(new TestScreen(R.get(), 3, &aDeleted)));
	ASSERT_TRUE(R->PushVidoState(new TestScreen(R.get(), 8, &bDeleted)));
	EXPECT_EQ(R->PopToStateChat(), 1);
	EXPECT_EQ(R->GetCurState()->State(), VidoState::STATE_CHAT);
	EXPECT_FALSE(aDeleted) << "the caller may be one of them";
	EXPECT_FALSE(bDeleted);
	R->Update();
	EXPECT_TRUE(aDeleted);
	EXPECT_TRUE(bDeleted);
}

TEST_F(Root, TouchesReachTheTopScreenTurnedToLandscape)
{
	R->Update();
	auto* screen = new TestScreen(R.get(), 3);
	ASSERT_TRUE(R->PushVidoState(screen));
	R->handleTouch(20, 400, true);
	R->Update();
	EXPECT_EQ(screen->LastEvent.kind, vido::_event::PRESS);
	R->handleTouch(20, 400, false);
	R->Update();
	EXPECT_EQ(screen->LastEvent.kind, vido::_event::RELEASE);
	EXPECT_EQ(screen->LastEvent.x, 400);
	EXPECT_EQ(screen->LastEvent.y, 300);
}

TEST(CVido, ImageRegistryRefusesWhatDoesNotFit)
{
	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	vido::CVidoImage* const a = reinterpret_cast<vido::CVidoImage*>(0x10);
	vido::CVidoImage* const b = reinterpret_cast<vido::CVidoImage*>(0x20);
	EXPECT_TRUE(root.RegisterImage("twice.gtx", a));
	EXPECT_TRUE(root.RegisterImage("twice.gtx", b));
	EXPECT_EQ(root.GetImageByName("twice.gtx"), a) << "the first registration";
	EXPECT_EQ(root.GetImageByName("TWICE.gtx"), nullptr);
	EXPECT_FALSE(root.RegisterImage("a-name-of-20-chars!!", a));
	EXPECT_TRUE(root.RegisterImage("a-name-of-19-chars!", a));
	for (int i = root.GetImageCount(); i < CVido::IMAGE_SLOTS; ++i)
		EXPECT_TRUE(root.RegisterImage(("n" + std::to_string(i)).c_str(), b));
	EXPECT_FALSE(root.RegisterImage("one.more", b));
	EXPECT_EQ(root.GetImageCount(), CVido::IMAGE_SLOTS);
	EXPECT_EQ(root.GetImageByName("one.more"), nullptr);
	EXPECT_EQ(g_pVidoInstance, &root);
}
