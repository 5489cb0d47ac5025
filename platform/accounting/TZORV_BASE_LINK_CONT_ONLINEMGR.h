#pragma once
// TZORV_BASE_LINK_CONT_ONLINEMGR: from a generated entry back to the screen
// that generated it (ZORV_BASE_LINK_CONT_ONLINE: per entry type BDTIPOLAN,
// the class name BDTELA of the screen through which entries of that type are
// changed, and a description).
//
// The manager remembers the entry it was last asked about (company, key,
// type and the generating run BDCHAVEONLINE), so that after the generating
// screen closes RecarregarChaveAtual can tell which key the entry has now:
// generating screens often delete their entries and post them again.

#include "platform/db/TDAOFactory.h"

#include <QDate>
#include <QString>

#include <functional>

namespace zorv {


class TZORV_BASE_LINK_CONT_ONLINEMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_BASE_LINK_CONT_ONLINE"

    TZORV_BASE_LINK_CONT_ONLINEMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_BASE_LINK_CONT_ONLINEMGR *CreateMgr(QObject *owner, bool editing = false);
    // The same manager opened empty (the "first 0" template).
    static TZORV_BASE_LINK_CONT_ONLINEMGR *CreateMgrFirst0(QObject *owner, bool editing = false);

    // The class name of the screen through which the entry is changed: the
    // link of the entry's type; empty when the type has none or the key is
    // below 1. Remembers the entry for RecarregarChaveAtual.
    QString SelectLinkOnlineReverso(int empresa, qint64 chave, int tipo);

    // The key the remembered entry has now: when it came from a generating
    // run (BDCHAVEONLINE), the latest entry of the same company, type and
    // run; otherwise its own key when it still exists. 0 when it is gone or
    // nothing is remembered.
    qint64 RecarregarChaveAtual();

    using AoFechar = std::function<void(QObject &tela)>;
    // Opens the generating screen by class name through the launcher, with
    // owner as its owner and [a TDadosLancamento (company, key, date)] as its
    // parameters; aoFechar runs when it closes. Remembers the entry as
    // SelectLinkOnlineReverso does. Returns whether the screen opened (a
    // class that is not registered is the launcher's one message).
    bool CarregarLinkOnlineReverso(QObject *owner, const QString &tela, qint64 chave, int empresa, const QDate &data,
                                   AoFechar aoFechar);

    // Records (or replaces) the screen of an entry type.
    void SetLink(int tipo, const QString &tela, const QString &descricao = QString());

private:
    void lembra(int empresa, qint64 chave, int tipo);

    int m_empresa = 0;
    qint64 m_chave = 0;
    int m_tipo = 0;
    QString m_chaveOnline;
};

} // namespace zorv
