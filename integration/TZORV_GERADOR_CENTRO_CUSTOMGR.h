#pragma once
// The layouts of ";" cost-centre files (ZORV_GERADOR_CENTRO_CUSTO) and their
// column assignments (ZORV_GERADOR_COLUNAS_CENTRO_CUSTO). See GeradorDeParaMgr.h.

#include "integration/GeradorDeParaMgr.h"

namespace zorv {

class TZORV_GERADOR_CENTRO_CUSTOMGR : public TGeradorDeParaMgr {
    Q_OBJECT
public:
    // "Código", "Classificação", "Nome da conta", "Apelido", "Tipo",
    // "Tipo de CC", "Limpar".
    static const QStringList &CamposLayout();
    static const TGeradorDeParaTabelas &TabelasCentro();

    explicit TZORV_GERADOR_CENTRO_CUSTOMGR(QObject *owner);
    static TZORV_GERADOR_CENTRO_CUSTOMGR *CreateMgr(QObject *owner, bool edicao = false);
    // A new layout code, reserved inside the caller's transaction.
    static int GetChaveServidor(Connection &c);
};

class TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR : public TGeradorColunasDeParaMgr {
    Q_OBJECT
public:
    explicit TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR(QObject *owner);
    static TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR *CreateMgr(QObject *owner, bool edicao = false);
    // Opened empty, ready to append.
    static TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR *CreateMgrFirst0(QObject *owner, bool edicao = false);
};

} // namespace zorv
