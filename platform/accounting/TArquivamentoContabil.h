#pragma once
// Archived bookkeeping: periods of a company whose books were closed for good
// and put away (TARQUIVAMENTO_CONTABIL). Screens and processes refuse to
// read or change the entries of an archived period; the test below is the
// one they ask (TSQLMGR.TemArquivamentoContabil forwards to it).
//
// "Show" asks the test to tell the user itself. The message goes to the
// handler the host installs (the dialog service, or an exception in a
// background task); with no handler installed it is only returned.

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace zorv {

struct TPeriodoArquivado {
    int empresa = 0;
    int codigo = 0;
    QDate dataInicial;
    QDate dataFinal;
    QString observacao;
};

class TArquivamentoContabil {
public:
    // True when the bookkeeping of one of the companies ("1,2,3") is archived
    // in some part of the period (dataFinal invalid: the one day dataInicial).
    // mostrar: the message about the first archived period found goes to the
    // handler. mensagem receives it either way (empty when nothing is archived).
    // Throws std::invalid_argument for a company list or period that is not
    // valid.
    static bool TemArquivamentoContabil(Connection &c, const QString &empresas, const QDate &dataInicial,
                                        const QDate &dataFinal, bool mostrar, QString *mensagem = nullptr);
    static bool TemArquivamentoContabil(Connection &c, const QList<int> &empresas, const QDate &dataInicial,
                                        const QDate &dataFinal, bool mostrar, QString *mensagem = nullptr);

    // The archived periods of the companies that meet the period, by company and start.
    static std::vector<TPeriodoArquivado> Arquivamentos(Connection &c, const QList<int> &empresas,
                                                        const QDate &dataInicial, const QDate &dataFinal);

    // Archives a period of a company (with its audit record) and returns the
    // archive's code within the company. Throws std::invalid_argument for a
    // company below 1 or a period that is not valid.
    static int Arquivar(Connection &c, int empresa, const QDate &dataInicial, const QDate &dataFinal,
                        const QString &observacao = QString());
    // Takes an archive back; false when the company has none of that code.
    static bool Desarquivar(Connection &c, int empresa, int codigo);

    // The sentence for an archived period.
    static QString Mensagem(const TPeriodoArquivado &periodo);

    // Who shows the message when asked to (null: nobody). Set by the host.
    using MostraMensagem = std::function<void(const QString &)>;
    static void SetMostraMensagem(MostraMensagem handler);
};

} // namespace zorv
