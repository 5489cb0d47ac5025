#pragma once
// TControleContasMGR: the company's own choice, account by account, of
// whether an analytic account of its chart is mandatory, kept in
// ZORV_EMPRESAS_TCONTROLECONTAS (row class TControleContas). No row: the
// account follows its chart (PLANOS_TPLA.BDCTAOBRIGATORIA 'TRUE'/'FALSE');
// 1: mandatory in the company; 2: not mandatory in the company.
//
// Reading. The queries answer a statement with its bound values, which the
// screens run on their managers (CommandText):
//   getContasControladas(company, chart, true)   the saved rows joined with
//       the chart (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, BDCTAOBRIGATORIA,
//       BDCTALON), ordered by classification; false: the table's own rows
//       (BDCTALON null), as written;
//   GetConsultaTreeViewContas(company, cls1, cls2, true)  the first-level
//       synthetic accounts whose branch meets the range [cls1, cls2]; with
//       false, the synthetic accounts directly under cls1;
//   GetConsultaContasAnaliticas(company, cls, range)  the analytic accounts
//       under cls (every one when empty) inside the range, with the column
//       BDCTAOBRIG (0) the grid paints as an icon;
//   GetContasObrigatorias(company, chart)  the company's mandatory accounts:
//       its choice (1 yes, 2 no) over the chart's flag.
//
// Writing. Each change is one transaction that reads the stored rows inside
// itself: a toggle fails, changing nothing, with the "alterado ou excluído
// por outro usuário" message when the row is no longer what the screen
// showed; a conversion of many accounts writes all of them or none.

#include "platform/db/Connection.h"
#include "platform/db/TDAOFactory.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace zorv {

// The states of an account, as the conversions name them.
enum TContasObrigatoria { coNenhum = 0, coPlano_Contas = 1, coNao_Obrigatoria = 2, coObrigatoria_Empresa = 3 };

// One row of ZORV_EMPRESAS_TCONTROLECONTAS.
class TControleContas {
public:
    int FCodEmp = 0;
    int FCodPlaPadrao = 0;
    int FCodTPla = 0;
    int FCtaObrigatoria = 0; // 1 or 2
};

class TControleContasMGR : public TDAOFactory {
    Q_OBJECT
public:
    static constexpr const char *kTabela = "ZORV_EMPRESAS_TCONTROLECONTAS";

    explicit TControleContasMGR(QObject *owner = nullptr);
    static TControleContasMGR *CreateMgr(QObject *owner, bool editing = false);

    struct Comando {
        QString sql;
        QVariantList params;
    };

    // --- queries -------------------------------------------------------------------
    static Comando getContasControladas(Connection &c, int empresa, int plano, bool comClassificacao);
    static Comando GetConsultaTreeViewContas(Connection &c, int empresa, const QString &classificacao1,
                                             const QString &classificacao2, bool primeiroNivel);
    static Comando GetConsultaContasAnaliticas(Connection &c, int empresa, const QString &classificacao,
                                               const QString &classificacaoInicial = QString(),
                                               const QString &classificacaoFinal = QString());
    static Comando GetContasObrigatoriasSQL(Connection &c, int empresa, int plano);
    // The accounts (BDCODTPLA) the trial balance must show for the company.
    static QList<int> GetContasObrigatorias(Connection &c, int empresa, int plano);

    // The stored value (1, 2) of an account; 0 without a row.
    static int ValorSalvo(Connection &c, int empresa, int plano, int conta);
    // The stored value of a state (coPlano_Contas 0, coNao_Obrigatoria 2,
    // coObrigatoria_Empresa 1; coNenhum 0).
    static int ValorEstado(TContasObrigatoria estado);

    // --- writes ------------------------------------------------------------------------
    // One click on the account's icon: the value after valorMostrado (0 → 1
    // → 2 → 0) is written, checking first that the stored value is still
    // valorMostrado. Answers the new value.
    static int setContasObrigatoria(Connection &c, int empresa, int plano, int conta, int valorMostrado);

    // Converts every account of the list from de to para (coNenhum to
    // coNenhum: forget every saved choice). progresso(i, total) is told
    // before each account; one transaction for all. Answers the rows changed.
    using Progresso = std::function<void(int indice, int total)>;
    static int setInversaoControleContas(Connection &c, int empresa, int plano, const QList<int> &contas,
                                         TContasObrigatoria de, TContasObrigatoria para,
                                         const Progresso &progresso = {});
};

} // namespace zorv
