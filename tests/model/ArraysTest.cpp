#include "model/ModelState.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(Arrays, IndexPastTheBoundThrowsInsteadOfWriting)
{
    Array1<double> a(3);
    a(3) = 1.0;
    EXPECT_THROW(a(4) = 2.0, std::out_of_range);
    EXPECT_THROW(a(-1), std::out_of_range);
    Array2<Vertex> v(2, 5);
    v(2, 5).x = 3.0;
    EXPECT_THROW(v(3, 1), std::out_of_range);
    EXPECT_THROW(v(1, 6), std::out_of_range);
}

TEST(Arrays, RedimKeepsTheElementsInsideBothBounds)
{
    Array2<Vertex> v(2, 3);
    v(1, 2) = {1.0, 2.0};
    v(2, 3) = {5.0, 6.0};
    v.Redim(4, 2);
    EXPECT_EQ(v(1, 2), (Vertex{1.0, 2.0}));
    EXPECT_EQ(v.ub1(), 4);
    EXPECT_EQ(v.ub2(), 2);
    EXPECT_EQ(v(4, 2), (Vertex{}));
}

TEST(ModelState, ProgramLoadBoundsAndInitialValues)
{
    ModelState m;
    EXPECT_EQ(m.bed.ub(), 20);
    EXPECT_EQ(m.beds.ub2(), 1000);
    EXPECT_EQ(m.ellipse.ub1(), 3744);
    EXPECT_EQ(m.ellipSelected.ub(), 3744);
    EXPECT_EQ(m.nPPsteps.ub(), 936);
    EXPECT_EQ(m.radius, 7.0);
    EXPECT_EQ(DefaultsState{}.OFcolor, 0x000000u);
    m.GrowBedArrays(25, 10);
    EXPECT_EQ(m.bed.ub(), 25);
    EXPECT_EQ(m.beds.ub1(), 25);
    EXPECT_EQ(m.beds.ub2(), 1000);
}

TEST(Arrays, BooleanElementsAreReachableByReference)
{
    Array1<bool> flags(4);
    bool& third = flags(3);
    third = true;
    EXPECT_TRUE(flags(3));
    Array1<bool> copy = flags;
    flags(3) = false;
    EXPECT_TRUE(copy(3));
    copy.Redim(6);
    EXPECT_TRUE(copy(3));
    EXPECT_FALSE(copy(6));
}

TEST(Arrays, MovedFromArrayIsEmptyAndStillChecked)
{
    Array1<double> a(5);
    Array1<double> b = std::move(a);
    EXPECT_EQ(b.ub(), 5);
    EXPECT_EQ(a.ub(), -1); // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    EXPECT_THROW(a(1), std::out_of_range);
}
