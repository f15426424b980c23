/*
 * Walks up the parents of start and puts the question to the nearest one that offers
 * CheckIfLedIsAlreadyDefined(int,int); without one the answer is nullopt.
 */
#include "element/ledquestion.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

namespace tav::element {

std::optional<bool> AskAncestorCheckIfLedIsAlreadyDefined(const QObject& start, int LedType,
                                                          int Layer) {
    static const QByteArray signature =
        QMetaObject::normalizedSignature("CheckIfLedIsAlreadyDefined(int,int)");
    for (QObject* host = start.parent(); host != nullptr; host = host->parent()) {
        if (host->metaObject()->indexOfMethod(signature.constData()) < 0) {
            continue;
        }
        bool answer = false;
        // A direct call runs before invokeMethod returns, so answer is filled by then. If it
        // fails, the search ends here and farther ancestors are not asked.
        if (!QMetaObject::invokeMethod(host, "CheckIfLedIsAlreadyDefined", Qt::DirectConnection,
                                       Q_RETURN_ARG(bool, answer), Q_ARG(int, LedType),
                                       Q_ARG(int, Layer))) {
            return std::nullopt;
        }
        return answer;
    }
    return std::nullopt;
}

} // namespace tav::element
