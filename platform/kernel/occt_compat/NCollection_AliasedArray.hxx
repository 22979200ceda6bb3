// A stand-in for a header that Debian's Open CASCADE 7.6 development package
// names (Poly_ArrayOfNodes.hxx, Poly_ArrayOfUVNodes.hxx include it) but does
// not ship. It declares just enough of the aliased array for those headers to
// compile. The kernel layer never makes, reads or changes a triangulation, so
// no code of ours depends on this class's layout matching the library's; the
// build adds this folder to the include path only when the header is missing.
#ifndef _NCollection_AliasedArray_HeaderFile
#define _NCollection_AliasedArray_HeaderFile

#include <Standard_TypeDef.hxx>
#include <utility>

template <int MyAlignSize = 16>
class NCollection_AliasedArray {
public:
    explicit NCollection_AliasedArray(Standard_Integer theStride) : myStride(theStride) {}
    NCollection_AliasedArray(Standard_Integer theStride, Standard_Integer theLength)
        : myStride(theStride), mySize(theLength)
    {
    }
    template <typename Type_t>
    NCollection_AliasedArray(const Type_t& theBegin, Standard_Integer theLength)
        : myData((Standard_Byte*)&theBegin), myStride((Standard_Integer)sizeof(Type_t)),
          mySize(theLength)
    {
    }
    NCollection_AliasedArray(NCollection_AliasedArray&& theOther) { Move(theOther); }

    NCollection_AliasedArray& Move(NCollection_AliasedArray& theOther)
    {
        std::swap(myData, theOther.myData);
        std::swap(myStride, theOther.myStride);
        std::swap(mySize, theOther.mySize);
        return *this;
    }
    Standard_Integer Stride() const { return myStride; }
    Standard_Integer Size() const { return mySize; }
    Standard_Integer Length() const { return mySize; }
    Standard_Boolean IsEmpty() const { return mySize == 0; }
    template <typename Type_t>
    const Type_t& Value(Standard_Integer theIndex) const
    {
        return *reinterpret_cast<const Type_t*>(myData + myStride * theIndex);
    }
    template <typename Type_t>
    Type_t& ChangeValue(Standard_Integer theIndex)
    {
        return *reinterpret_cast<Type_t*>(myData + myStride * theIndex);
    }

protected:
    Standard_Byte* myData = nullptr;
    Standard_Integer myStride = 0;
    Standard_Integer mySize = 0;
};

#endif
