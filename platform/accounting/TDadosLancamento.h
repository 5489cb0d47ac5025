#pragma once
// TDadosLancamento: the data of one journal entry as screens hand it to each
// other in a parameter array (TListaObj). To open an entry the opener fills
// the company and the key; a search fills what the user has typed so far.
// Codes left empty are 0; texts are kept as typed.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace zorv {

class TDadosLancamento : public QObject {
    Q_OBJECT
public:
    explicit TDadosLancamento(QObject *parent = nullptr) : QObject(parent) {}
    // The common case: an entry to open.
    TDadosLancamento(int codEmp, int chave, const QDate &data = QDate(), QObject *parent = nullptr)
        : QObject(parent), FCodEmp(codEmp), FChave(chave), FData(data)
    {
    }

    int FCodEmp = 0;
    int FChave = 0;
    QString FLote;
    QDate FData;
    int FDebito = 0;
    int FCCDeb = 0;
    int FCredito = 0;
    int FCCCre = 0;
    Currency FValor;
    int FHistorico = 0;
    QString FDocumento;
    QString FComplemento;
    int FParticipanteDeb = 0;
    int FParticipanteCre = 0;
};

} // namespace zorv
